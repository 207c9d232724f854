// The sign-in screen: one sign-in per calendar day, counted without end and shown as weeks of
// seven day cells (the first week with rows 1 to 7 of signin_db, every later week with rows 8 to
// 14). mgrSignin keeps the count and the time of the last sign-in; which cell is signed and which
// row a sign-in takes are decided here. Its native ad slot serves the point "sign_item".
#pragma once

#include <array>
#include <string>

#include "lobby/common/NativeAdPopup.h"
#include "progression/rewards/mgrSignin.h"

class CustomSigninItem;
namespace platform::ui {
class GButton;
}  // namespace platform::ui

class Panel_qiandao : public NativeAdPopup {
 public:
  static constexpr const char* URL = "ui://main/Panel_qiandao";
  static constexpr const char* kNativeAdPoint = "sign_item";
  static constexpr const char* kSignTextId = "1105";
  static constexpr const char* kSignedTextId = "1106";
  static constexpr const char* kSigninEvent = "10071";
  static constexpr int kDays = 7;

  // Today is signed, as the last screen built found it; the cells read it while they are built.
  static inline bool isSignedin = false;

  Panel_qiandao();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_qiandao"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  // The sign button's text and isSignedin.
  void updateCanSignin();
  // The seven cells: which are signed and which one can be signed now.
  void buildUi();
  // Places the native ad unless one is placed; the sign button then hides and, while today is not
  // signed, the signable cell signs.
  void tryShowNativeAdv();
  // The signin_db row of the n-th sign-in (n from 1).
  static int rewardRow(int n);

  void on_click_buttonSign();
  void on_click_buttonClose();

  RecoreSigninInfo signinData;
  int signedInCount = 0;
  // The cell that can be signed now, as the last grid found it; -1 for none.
  int signableIndex = -1;

  platform::ui::GButton* buttonSign = nullptr;
  platform::ui::GButton* buttonClose = nullptr;
  // The day cells, exported as "cc_item0" to "cc_item6".
  std::array<CustomSigninItem*, kDays> items{};

  static void resetForTests();

 private:
  void readRecord();
};
