/*
 * Runs the daily sign-in: loading copies the stored record, works out whether today is signed,
 * builds the cells and then tries the native ad. A sign-in adds the reward, stores the new count
 * and repeats the first three steps. Their order matters: readRecord() feeds updateCanSignin(),
 * which sets the static isSignedin read by buildUi() and the cells, and buildUi() finds the
 * signableIndex that tryShowNativeAdv() needs.
 */
#include "lobby/signin/Panel_qiandao.h"

#include "channel/statistics/GameStatistics.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "lobby/common/LobbyUi.h"
#include "lobby/common/SignGrid.h"
#include "lobby/signin/CustomSigninItem.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"
#include "progression/seams/ProgressionSeams.h"

using namespace platform::ui;

namespace {
// isSignedin is static and outlives the panel, so a reset hook clears it. The constructor merely
// mentions the constant to count as a use of it.
const int kResetHook = platform::registerResetHook("Panel_qiandao", [] { Panel_qiandao::resetForTests(); });
}  // namespace

// Its close button reports the close as by the player.
Panel_qiandao::Panel_qiandao() : NativeAdPopup(true) {
  (void)kResetHook;
  bOpenAndCloseAnim = true;
}

void Panel_qiandao::getExportNodeNames() {
  buttonSign = ExportViewTool::bindButton(*this, "buttonSign", [this] { on_click_buttonSign(); });
  buttonClose = ExportViewTool::bindButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
  bindNativeAdNodes();
  for (int i = 0; i < kDays; ++i)
    items[static_cast<size_t>(i)] = ExportViewTool::bindRequired<CustomSigninItem>(*this, "item" + std::to_string(i));
}

void Panel_qiandao::onLoaded() {
  readRecord();
  updateCanSignin();
  buildUi();
  tryShowNativeAdv();
}

void Panel_qiandao::readRecord() {
  signinData = mgrSignin::Inst ? mgrSignin::Inst->get7Signin() : RecoreSigninInfo{};
  signedInCount = signinData.count;
}

void Panel_qiandao::updateCanSignin() {
  buttonSign->setTitle(ObjExtentions::Lang(kSignTextId));
  // A lastTime of 0 stands for no sign-in yet and is ruled out before the day comparison.
  isSignedin = signinData.lastTime != 0 && Tools::isOneDay(signinData.lastTime, Tools::nowSecond());
  if (!isSignedin) return;
  buttonSign->setTitle(ObjExtentions::Lang(kSignedTextId));
  buttonSign->setGrayed(true);
}

void Panel_qiandao::buildUi() {
  // Cleared first, so a grid without a signable cell leaves -1 and not the index of an earlier
  // build.
  signableIndex = -1;
  for (int i = 0; i < kDays; ++i) {
    const auto cell = lobby::signGridCell(signedInCount, isSignedin, i);
    if (cell.canSign) signableIndex = i;
    items[static_cast<size_t>(i)]->buildUi(i, cell.isSigned, cell.canSign);
  }
}

// Sign-ins 1 to 7 take the row of their own number, later ones go round rows 8 to 14: n = 8 gives
// 7 % 7 + 8 = 8, n = 14 gives 13 % 7 + 8 = 14, and n = 15 gives 8 again.
int Panel_qiandao::rewardRow(int n) { return n <= kDays ? n : (n - 1) % kDays + kDays + 1; }

void Panel_qiandao::on_click_buttonSign() {
  // The button and the signable cell both end here, so this one test keeps a signed day from
  // paying twice.
  if (isSignedin) return;
  // The event carries the count before this sign-in, so the very first one reports "0".
  GameStatistics::statisCommonEvent(kSigninEvent, std::to_string(signedInCount), "0");
  signedInCount += 1;
  const int n = signedInCount;
  // The reward is added with the sign-in, so leaving the game with the popup open loses nothing;
  // the popup only shows it.
  if (auto row = db::get_signin_db(std::to_string(rewardRow(n)))) {
    if (mItem::Inst) mItem::Inst->addItem(row->item_id, row->count, -1);
    ProgressionSeams::openRewardPopup(ItemInfo{row->item_id, row->count, showItemType::ONLY_SHOW});
  }
  if (mgrSignin::Inst) mgrSignin::Inst->set7Signin(n);
  // The record is read back from the manager, so the button and cells follow what was stored, not
  // the local count.
  readRecord();
  updateCanSignin();
  buildUi();
}

void Panel_qiandao::tryShowNativeAdv() {
  // When no ad is placed, the sign button stays visible and the cells keep their own clicks.
  if (!placeNativeAdv(kNativeAdPoint)) return;
  buttonSign->setVisible(false);
  // The rebuild after the sign-in gives every cell its own click again.
  if (!isSignedin && signableIndex >= 0)
    items[static_cast<size_t>(signableIndex)]->setClick([this] { on_click_buttonSign(); });
}

void Panel_qiandao::on_click_buttonClose() { close(false); }

void Panel_qiandao::resetForTests() { isSignedin = false; }
