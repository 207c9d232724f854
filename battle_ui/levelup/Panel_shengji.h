// The level-up screen: it pauses the battle while it offers three or four skill cards (one cell
// may be a native ad), grants the tapped card's skill, and offers take-all and a reroll by
// rewarded ad, the hero's free rerolls and skips, its owned weapon and item groups and the super
// recipes. It never decides when a level-up happens: the skill manager opens it with the offer.
// It has no close button: only a choice, a granted take-all or a skip closes it, or the end of
// the battle, which grants nothing and spends no skip.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GImage;
class GList;
class GTextField;
}  // namespace platform::ui
struct AdvUserData;
class Hero;

class Panel_shengji : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_shengji";
  static constexpr const char* kNativeAdPoint = "skill_item";
  static constexpr const char* kGetAllAdPoint = "get_all_skill";
  static constexpr const char* kRndAdPoint = "rnd_skill";
  static constexpr const char* kSound = "LS_LevelUp_v02-02.ogg";
  static constexpr const char* kCountTextId = "19";
  static constexpr const char* kGetAllQuestion = "是否觀看視頻獲得全部增強";
  static constexpr const char* kRndQuestion = "是否觀看視頻重隨一次";
  // Owned groups shown per list.
  static constexpr int kMaxGroups = 6;

  // Context: the offered skill ids (std::vector<std::string>, never empty).
  Panel_shengji();

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_shengji"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  // Disposes the view, resumes the battle, then sends "CLOSE_LVUP_PANEL".
  void Dispose() override;

  void updateButtonState();
  void fillSkill();
  // A new draw of as many skills as are offered now; an empty draw keeps the offer.
  void rndSkill();
  void onMsgAdvShowSuc(const AdvUserData& data);
  void onMsgAdvShowFail(const AdvUserData& data);
  void onMsgCloseNativeAdv(const std::string& advName);
  // The battle has ended: the screen closes without a grant.
  void onMsgGameFinish();
  void on_click_buttonJump();
  void on_click_buttonRetry();
  void on_click_buttonGetAll();
  void on_click_buttonRndAgain();
  void on_click_buttonSuper();
  // A card of the offer list was tapped; the ad cell (no skill id) does nothing.
  void onClickSkill(const std::string& skillId);

  std::vector<std::string> skillIdList;
  bool bAdv = false;
  platform::ui::GImage* spriteListBg = nullptr;
  platform::ui::GList* listSkill = nullptr;
  platform::ui::GList* listWeapon = nullptr;
  platform::ui::GList* listItem = nullptr;
  platform::ui::GTextField* textJumpCount = nullptr;
  platform::ui::GTextField* textRetryCount = nullptr;
  platform::ui::GButton* buttonJump = nullptr;
  platform::ui::GButton* buttonRetry = nullptr;
  platform::ui::GButton* buttonGetAll = nullptr;
  platform::ui::GButton* buttonRndAgain = nullptr;
  platform::ui::GButton* buttonSuper = nullptr;
  // The groups the owned-group lists show.
  std::vector<int> weaponGroups;
  std::vector<int> itemGroups;

 private:
  // Item count of the offer list: one card per id, plus the ad cell while it stands.
  void refillOffer();
};
