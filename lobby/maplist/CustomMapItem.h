// A card of the map list: the map's picture, name and description and, by its mode, the clear
// rewards (normal maps), the plays left today (tower defence) or the bonus lines with the super
// toggle (the other modes). Its start sets the battle's map and bonuses and starts tower-defence
// maps at once with the fixed hero, the others through the role selection. The list's top card can
// be the native ad cell instead.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/CustomButton.h"
#include "lobby/common/NativeAdCard.h"
#include "progression/maps/mgrMap.h"

namespace platform::ui {
class GButton;
class GGroup;
class GList;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomMapItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomMapItem";
  static constexpr const char* kTaFangHeroId = "300";
  static constexpr const char* kUnlockText = "完成上一关解锁";
  static constexpr const char* kNoPlayLeftLog = "CustomMapItem: no play left today on map ";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void dispose() override;

  // Shows a map; a map without a row shows nothing more than its group.
  void setData(const std::string& mapId);
  // Turns the card into the ad cell of the point (the ad object is made the first time only).
  void setAdv(const std::string& advName);
  // The bonus of a [normal, super] array: 0 when it has no entry for the state.
  static float getValue(const std::vector<float>& data, bool isSuper);
  // The format filled with the bonus as a whole percent ("50%"), or "-" without a bonus.
  static void fillValueStr(platform::ui::GTextField* textField, const std::string& format,
                           const std::vector<float>& data, bool isSuper);
  // Whole percent with the sign, no decimals: 0.25 reads "25%".
  static std::string percentText(float value);

  void on_click_buttonStart();
  // The toggle's change and click: an unopened super mode turns it off; the card is redrawn.
  void on_change_buttonSuperMode();

  std::string mapId;
  std::vector<MapItemUnlockData> itemUnlockList;
  NativeAdCard ad;

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GButton* buttonSuperMode = nullptr;
  platform::ui::GButton* buttonStart = nullptr;
  platform::ui::GTextField* textMapName = nullptr;
  platform::ui::GTextField* textMapDesc = nullptr;
  platform::ui::GTextField* textMapSuperInfo1 = nullptr;
  platform::ui::GTextField* textMapSuperInfo2 = nullptr;
  platform::ui::GTextField* textMapSuperInfo3 = nullptr;
  platform::ui::GTextField* textMapUnlockInfo = nullptr;
  platform::ui::GTextField* nodePassRewardTip = nullptr;
  platform::ui::GList* listUnlock = nullptr;
  platform::ui::GGroup* groupMap = nullptr;

 private:
  bool superHandlerAttached_ = false;
};
