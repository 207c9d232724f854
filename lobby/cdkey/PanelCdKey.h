// The gift-code screen, with a second page for the limited-time event sign-in of seven days
// (mgrHuodongSign keeps its record and its 15-day window). Controller 2 selects the page: 0 gift
// code, 1 event. A code is read from the text input and redeemed by the SDK facade; the on-screen
// keyboard is left unconnected. The seventh event sign-in gives item "14" once.
//
// Sections: building | gift code | tabs | event sign-in | per frame
#pragma once

#include <array>
#include <string>

#include "framework/ui/ItemInfo.h"
#include "framework/ui/PanelBase.h"
#include "progression/rewards/mgrHuodongSign.h"

class CustomBtnChoice;
class CustomBtnNoChoice;
class CustomHuoDongSignItem;
class CustomKeybord;
namespace platform::ui {
class GButton;
class GTextField;
class GTextInput;
}  // namespace platform::ui

class PanelCdKey : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/PanelCdKey";
  static constexpr const char* kEmptyCodeTextId = "44";
  static constexpr const char* kEventOverTextId = "1254";
  static constexpr const char* kEventDoneTextId = "1255";
  static constexpr const char* kSigninEvent = "10071";
  static constexpr const char* kEventOverLog = "活动已经结束";
  static constexpr const char* kFinalItemId = "14";
  static constexpr int kPageCdk = 0;
  static constexpr int kPageAct = 1;
  static constexpr int kPageController = 2;

  PanelCdKey();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "PanelCdKey"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  void onUpdate() override;

  // ---- gift code
  void on_click_button_yes();
  void on_click_button_no();
  void on_click_buttonClose();
  void onUseCdkSuc(const std::any& data);

  // ---- tabs
  void on_click_button_CCdk();
  void on_click_button_ACdk();
  void on_click_button_CAct();
  void on_click_button_AAct();

  // ---- event sign-in
  // Hides the gift-code page's tab to the event page and reads whether today is signed.
  void updateCanSignin();
  void buildUi();
  void on_click_buttonSign();
  // One more day signed; the seventh adds item "14" at once and shows it.
  void signinSuc();

  // ---- per frame
  void updateDay();
  void updateTime();
  void buttonVisable();
  // The day and time steps once (nothing calls it).
  void updateNoticeVis();

  int huoDongSignedInCount = 0;
  HuoDongSigninInfo signinData;
  bool isHuoDongSignedin = false;
  const ItemInfo finalitem{kFinalItemId, 1, ""};

  platform::ui::GButton* buttonSign = nullptr;
  platform::ui::GButton* buttonClose = nullptr;
  CustomBtnChoice* button_AAct = nullptr;
  CustomBtnNoChoice* button_ACdk = nullptr;
  platform::ui::GButton* button_no = nullptr;
  platform::ui::GButton* button_yes = nullptr;
  CustomBtnChoice* button_CCdk = nullptr;
  CustomBtnNoChoice* button_CAct = nullptr;
  CustomKeybord* comKeybord = nullptr;
  platform::ui::GTextField* textTime = nullptr;
  platform::ui::GTextField* text_desc = nullptr;
  platform::ui::GTextInput* inputText = nullptr;
  platform::ui::GTextField* text_title = nullptr;
  // The day cells, exported as "cc_item0" to "cc_item6".
  std::array<CustomHuoDongSignItem*, 7> items{};

 private:
  void readRecord();
  void setPage(int page);
  // Disables the event's tabs and sign button with the language text.
  void closeEvent(const char* textId);
  bool overLogged_ = false;
};
