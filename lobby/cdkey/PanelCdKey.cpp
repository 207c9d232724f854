/*
 * Runs two pages in one panel. A gift code goes from the text input to mgrSdk, and the
 * SDK_USE_CDK_SUC event answers it by showing the items and closing the panel. The event page
 * reads its record from mgrHuodongSign, works out whether today is signed and draws the cells:
 * readRecord, updateCanSignin and buildUi run in that order, each needing what the one before
 * stored. Every frame the dots, the time and the day count are checked again, and closeEvent
 * disables the event's buttons once the time or the days are used up.
 */
#include "lobby/cdkey/PanelCdKey.h"

#include <vector>

#include "channel/facade/mgrSdk.h"
#include "channel/statistics/GameStatistics.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "lobby/cdkey/CustomBtnChoice.h"
#include "lobby/cdkey/CustomHuoDongSignItem.h"
#include "lobby/cdkey/CustomKeybord.h"
#include "lobby/common/SignGrid.h"
#include "lobby/seams/LobbySeams.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"
#include "progression/seams/ProgressionSeams.h"

using namespace platform::ui;

namespace {
// The text without surrounding blanks (spaces, tabs, line breaks).
std::string trimmed(const std::string& text) {
  constexpr const char* kBlanks = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  // For " ab1 " first is 1 and the last non-blank is 3, so 3 - 1 + 1 = 3 characters are kept.
  // Blanks inside the text stay.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void setNotice(GObject* notice, bool shown) {
  if (notice) notice->setVisible(shown);
}
}  // namespace

PanelCdKey::PanelCdKey() { bOpenAndCloseAnim = true; }

// ---- building

void PanelCdKey::getExportNodeNames() {
  buttonSign = ExportViewTool::bindButton(*this, "buttonSign", [this] { on_click_buttonSign(); });
  buttonClose = ExportViewTool::bindButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
  button_AAct = ExportViewTool::bindRequired<CustomBtnChoice>(*this, "button_AAct");
  button_ACdk = ExportViewTool::bindRequired<CustomBtnNoChoice>(*this, "button_ACdk");
  button_no = ExportViewTool::bindButton(*this, "button_no", [this] { on_click_button_no(); });
  button_yes = ExportViewTool::bindButton(*this, "button_yes", [this] { on_click_button_yes(); });
  button_CCdk = ExportViewTool::bindRequired<CustomBtnChoice>(*this, "button_CCdk");
  button_CAct = ExportViewTool::bindRequired<CustomBtnNoChoice>(*this, "button_CAct");
  comKeybord = ExportViewTool::bindRequired<CustomKeybord>(*this, "comKeybord");
  textTime = ExportViewTool::bindRequired<GTextField>(*this, "textTime");
  text_desc = ExportViewTool::bindRequired<GTextField>(*this, "text_desc");
  inputText = ExportViewTool::bindRequired<GTextInput>(*this, "inputText");
  text_title = ExportViewTool::bindRequired<GTextField>(*this, "text_title");
  for (size_t i = 0; i < items.size(); ++i)
    items[i] = ExportViewTool::bindRequired<CustomHuoDongSignItem>(*this, "item" + std::to_string(i));
}

void PanelCdKey::onLoaded() {
  ExportViewTool::bindClickFunc(button_CCdk, [this] { on_click_button_CCdk(); });
  ExportViewTool::bindClickFunc(button_CAct, [this] { on_click_button_CAct(); });
  ExportViewTool::bindClickFunc(button_AAct, [this] { on_click_button_AAct(); });
  ExportViewTool::bindClickFunc(button_ACdk, [this] { on_click_button_ACdk(); });
  setPage(kPageCdk);
  setNotice(button_CCdk->notice, false);
  setNotice(button_ACdk->notice, false);
  setNotice(button_AAct->notice, mgrHuodongSign::getDaySign());
  readRecord();
  updateCanSignin();
  buildUi();
  QFEventDispatcher::RegisterEvent(BASE_MSG::SDK_USE_CDK_SUC, this, [this](const std::any& d) { onUseCdkSuc(d); });
}

void PanelCdKey::readRecord() {
  signinData = mgrHuodongSign::getHuoDongSignin();
  huoDongSignedInCount = signinData.count;
}

void PanelCdKey::setPage(int page) {
  if (Controller* c = GetResControllerAt(kPageController)) c->setSelectedIndex(page);
}

// ---- gift code

void PanelCdKey::on_click_button_yes() {
  const std::string text = inputText->text();
  if (text.empty()) {
    mgrAlert::alertText(ObjExtentions::Lang(kEmptyCodeTextId));
    return;
  }
  // Blanks alone pass here; the facade refuses the empty code they trim to.
  mgrSdk::sendCDK(trimmed(text));
}

void PanelCdKey::onUseCdkSuc(const std::any& data) {
  // A payload of another type gives a null pointer instead of throwing, so the panel then closes
  // without showing items.
  if (const auto* granted = std::any_cast<std::vector<ItemInfo>>(&data)) mgrAlert::alertItemsByText(granted);
  close(false);
}

void PanelCdKey::on_click_button_no() { close(false); }

void PanelCdKey::on_click_buttonClose() {
  platform::log::info("---> on_click_buttonClose");
  close(false);
}

// ---- tabs

void PanelCdKey::on_click_button_CCdk() {
  platform::log::info("---> on_click_button_CCdk");
  setPage(kPageCdk);
}

void PanelCdKey::on_click_button_ACdk() {
  platform::log::info("---> on_click_button_ACdk");
  setPage(kPageCdk);
}

void PanelCdKey::on_click_button_CAct() {
  platform::log::info("---> on_click_button_CAct");
  setPage(kPageAct);
}

void PanelCdKey::on_click_button_AAct() {
  platform::log::info("---> on_click_button_AAct");
  setPage(kPageAct);
}

// ---- event sign-in

void PanelCdKey::updateCanSignin() {
  // With this tab hidden the event page cannot be reached from the gift-code page.
  button_CAct->setVisible(false);
  // A time of 0 means no sign-in yet, so it is not compared as a date.
  isHuoDongSignedin = signinData.lastTime != 0 && Tools::isOneDay(signinData.lastTime, Tools::nowSecond());
}

void PanelCdKey::buildUi() {
  for (size_t i = 0; i < items.size(); ++i) {
    // With 3 days signed and today still open, cells 0 to 2 are signed and cell 3 can be signed.
    // After today's sign-in the count is 4: cells 0 to 3 are signed and none can be signed.
    const auto cell = lobby::signGridCell(huoDongSignedInCount, isHuoDongSignedin, static_cast<int>(i));
    items[i]->buildUi(static_cast<int>(i), cell.isSigned, cell.canSign);
  }
}

void PanelCdKey::on_click_buttonSign() {
  platform::log::info("---> on_click_buttonSign");
  if (isHuoDongSignedin) return;
  // Sent before signinSuc raises the count, so the first sign-in reports 0.
  GameStatistics::statisCommonEvent(kSigninEvent, std::to_string(huoDongSignedInCount), "0");
  signinSuc();
  // signinSuc has already raised the count, so the new total is stored here. The record is then
  // read back, and the flag and the cells follow the stored values.
  mgrHuodongSign::setHuoDongSignin(huoDongSignedInCount);
  readRecord();
  updateCanSignin();
  buildUi();
}

void PanelCdKey::signinSuc() {
  // Tested before the increment: 6 days signed so far make this one the seventh.
  const bool seventh = huoDongSignedInCount == 6;
  huoDongSignedInCount += 1;
  if (seventh) {
    // Added with the sign-in, which is stored at once: leaving the game with the popup open must
    // not lose it. The popup only shows it.
    if (mItem::Inst) mItem::Inst->addItem(finalitem.itemId, finalitem.count, -1);
    ProgressionSeams::openRewardPopup(ItemInfo{finalitem.itemId, finalitem.count, showItemType::ONLY_SHOW});
  }
  // Opened for each sign-in, on the seventh day after the reward popup.
  LobbySeams::openEventRewardNotice();
}

// ---- per frame

void PanelCdKey::onUpdate() {
  PanelBase::onUpdate();
  // The steps below use the bound buttons without a null check, so they wait until the panel is
  // loaded, and they stop once it is closing.
  if (!isLoaded() || isClosing()) return;
  updateDay();
  updateTime();
  buttonVisable();
}

// Sets the dots on every frame, so it must run before the two checks that may close the event:
// closeEvent hides the dots again.
void PanelCdKey::updateDay() {
  const bool canSign = mgrHuodongSign::getDaySign();
  setNotice(button_AAct->notice, canSign);
  setNotice(button_CAct->notice, canSign);
}

void PanelCdKey::updateTime() {
  if (mgrHuodongSign::getHaveTime(textTime)) return;
  // Once per opening: the check runs every frame.
  if (!overLogged_) platform::log::info(kEventOverLog);
  overLogged_ = true;
  // Kept outside the log guard, because updateDay may have shown the dots again in this same
  // frame.
  closeEvent(kEventOverTextId);
}

void PanelCdKey::buttonVisable() {
  // Reads the count afresh from the manager instead of using the panel's own copy. As this check
  // runs last, the title ends as kEventDoneTextId when the time is over and the days are complete
  // too.
  if (mgrHuodongSign::getHuoDongSignin().count < mgrHuodongSign::kMaxSignDays) return;
  closeEvent(kEventDoneTextId);
}

// Runs again on each frame while the event is closed and sets the same state each time. The panel
// has no step that enables the buttons again.
void PanelCdKey::closeEvent(const char* textId) {
  setNotice(button_AAct->notice, false);
  setNotice(button_CAct->notice, false);
  const std::string title = ObjExtentions::Lang(textId);
  for (GButton* button : {static_cast<GButton*>(button_CAct), static_cast<GButton*>(button_AAct), buttonSign}) {
    button->setTouchable(false);
    button->setGrayed(true);
    button->setTitle(title);
  }
}

void PanelCdKey::updateNoticeVis() {
  updateDay();
  updateTime();
}
