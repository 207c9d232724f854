// One card of the role upgrade screen: the hero property an upgrade raises, its next level with
// the price in coins and sapphires and a buy button, or the last level with the maximum mark
// once every level is bought. The screen's first card can instead be its native ad cell.
#pragma once

#include <memory>
#include <string>

#include "battle/world/PropReader.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/CustomButton.h"
#include "lobby/common/NativeAdCard.h"

namespace platform::ui {
class GButton;
class GGroup;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomUpItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomUpItem";
  static constexpr const char* kLevelTextId = "13";
  static constexpr const char* kCoinsShortTextId = "544";
  static constexpr const char* kSapphiresShortTextId = "544_1";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Closes a placed ad as not closed by the player.
  void dispose() override;

  // Shows the upgrade: its next level, or its last one at the maximum. An id without rows leaves
  // the card empty and unbuyable.
  void setData(const std::string& upId);
  // Turns the card into the ad cell of the point (the ad is placed once per card).
  void setAdv(const std::string& advName);
  // Pays both prices and buys one level, or tips which currency is short and takes nothing.
  void on_click_buttonBuy();

  std::string upId;
  std::shared_ptr<db_d::up_db> upDb;
  PropIndex pIndex = PropIndex::最大生命值;
  int curLevel = 0;
  int maxLevel = 0;
  // The ad slot's nodes and, once the card is the ad cell, its ad.
  NativeAdCard ad;

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GLoader* spriteMax = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textLevel = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GTextField* textPrice = nullptr;
  platform::ui::GTextField* textTuposhi = nullptr;
  platform::ui::GButton* buttonBuy = nullptr;
  platform::ui::GGroup* groupBase = nullptr;
  platform::ui::GGroup* groupCoin = nullptr;
  platform::ui::GGroup* groupTuposhi = nullptr;
  platform::ui::GGroup* groupPrice = nullptr;
};
