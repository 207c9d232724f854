// A counter of the battle HUD: an icon and one battle total chosen by its state (coins, kills,
// experience, gems with the fill toward the next gem, break stones), or the battle-local count of
// one item. The text is rewritten only when the shown number changes.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GImage;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomCounterBar : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomCounterBar";
  // What a bar follows; the page of controller 0 is the state.
  struct State {
    static constexpr int Item = -1;
    static constexpr int Coin = 0;
    static constexpr int Kill = 1;
    static constexpr int Exp = 2;
    static constexpr int Gem = 3;
    static constexpr int TuPoShi = 4;
  };

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override;
  void onUpdate() override;

  // Stores the state, shows its page and forgets the item.
  void setIcon(int state);
  // Follows the battle count of an item (the page stays).
  void setItem(const std::string& itemId);
  int intValue() const { return _countValue; }
  void setIntValue(int value);
  void onMsgGameItemChange();

  // The item's count in this battle; 0 without a battle or when the battle has none of it.
  static int battleItemCount(const std::string& itemId);

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GTextField* textCoinCount = nullptr;
  platform::ui::GComponent* barRes = nullptr;
  platform::ui::GImage* spriteResBar = nullptr;
  int _countValue = -1;
  int state = State::Coin;
  std::string itemId;
};
