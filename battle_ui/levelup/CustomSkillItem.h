// A skill card of the level-up offer: the skill's icon, name (coloured for tower skills), the
// level the group reaches by this choice, its description, a NEW mark for a first skill of its
// group and a hint when it is one half of a super recipe whose other half the hero holds. The same
// card can stand as a native ad cell instead.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/ui/CustomButton.h"

namespace platform::ui {
class GGroup;
class GLoader;
class GTextField;
}  // namespace platform::ui
class ComNativeAd;

class CustomSkillItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomSkillItem";
  static constexpr const char* kLevelTextId = "13";
  static constexpr const char* kNativePanelLog = "---> on_click_buttonNativePanel";
  static constexpr const char* kNativeDownloadLog = "---> on_click_buttonNativeDownload";

  ~CustomSkillItem() override;
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Closes a remaining ad binder as not closed by the player.
  void dispose() override;

  // The card of a catalogue skill; an unknown id leaves the card without skill content.
  void setData(const std::string& id);
  // The native ad cell of the point: the binder is made once and requests its ad at once.
  void setAdv(const std::string& advName);

  void on_click_buttonNativePanel();
  void on_click_buttonNativeDownload();
  void on_click_buttonNativeClose();

  // None while the card is an ad cell.
  std::optional<std::string> skillId;
  std::shared_ptr<ComNativeAd> comAd;
  platform::ui::GObject* spriteNew = nullptr;
  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GLoader* spriteIconSuper = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textLevel = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GGroup* groupBase = nullptr;
  platform::ui::GGroup* groupSuper = nullptr;
  platform::ui::GComponent* comNativeAd = nullptr;
  platform::ui::GLoader* advIcon = nullptr;
  platform::ui::GTextField* advTitle = nullptr;
  platform::ui::GTextField* advDesc = nullptr;
  platform::ui::GButton* buttonNativePanel = nullptr;
  platform::ui::GButton* buttonNativeDownload = nullptr;
  platform::ui::GButton* buttonNativeClose = nullptr;

 private:
  void closeAd(bool byPlayer);
  // Shows or hides the card and lays its list out again (a hidden card takes no place).
  void showCard(bool shown);
};
