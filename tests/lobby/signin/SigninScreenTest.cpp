// The sign-in screen on the test clock (Tuesday 2030-01-15, UTC): which cells are signed and
// signable, which signin_db row each cell shows and each sign-in takes, the reward added with the
// sign-in, its statistics, and the native ad cell ("sign_item") that makes the signable cell the
// sign button.
#include <gtest/gtest.h>

#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "lobby/signin/CustomSigninItem.h"
#include "lobby/signin/Panel_qiandao.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/inventory/ITEM_ID.h"
#include "tests/lobby/LobbyScreensFixture.h"

namespace {

using lobby_test::kDayMs;

// Most tests store a count and a last sign-in time, open the screen and compare all seven cells at
// once. The comparison covers the row ids, the signed flags and the signable flags, so a wrong
// cell anywhere in the week fails.
class SigninScreen : public lobby_test::LobbyScreensTest {
 protected:
  // The managers with `count` sign-ins stored, the last one `daysAgo` days ago (none for 0 sign-ins).
  void startSigned(int count, int daysAgo = 1) {
    // start comes first because setRecord writes into the manager instance. Native ads are turned
    // off because with the ad cell on screen the sign button is hidden, and most tests click that
    // button.
    start();
    nativeAdsOff();
    setRecord(count, daysAgo);
  }
  static void setRecord(int count, int daysAgo) {
    // The time is counted back from the test clock in whole days of 86,400 seconds. With daysAgo =
    // 1 the last sign-in was yesterday, so today's is open; with no sign-ins the time is 0.
    const int64_t last = count == 0 ? 0 : Tools::nowSecond() - int64_t{daysAgo} * 86'400;
    mgrSignin::Inst->m_data[mgrSignin::kSigninKey] = RecoreSigninInfo{count, last};
  }
  std::shared_ptr<Panel_qiandao> openSignin() {
    auto panel = open<Panel_qiandao>();
    EXPECT_TRUE(panel->isLoaded());
    return panel;
  }
  // Per cell: the rows shown, the signed flags (controller 0 page 0) and the signable flags
  // (controller 1 page 1).
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (auto* cell : screen->items) out.push_back(cell->signinId);
    return out;
  }
  std::vector<bool> signedCells() const {
    std::vector<bool> out;
    for (auto* cell : screen->items) out.push_back(page(cell, 0) == 0);
    return out;
  }
  std::vector<bool> signableCells() const {
    std::vector<bool> out;
    for (auto* cell : screen->items) out.push_back(page(cell, 1) == 1);
    return out;
  }
  static int count() { return mgrSignin::Inst->get7Signin().count; }

  // The three cell readers above use this member, so it must hold an open screen before they are
  // called.
  std::shared_ptr<Panel_qiandao> screen;
};

const std::vector<std::string> kFirstWeek{"1", "2", "3", "4", "5", "6", "7"};
// The second week and all later weeks show these rows; only the first seven sign-ins use rows 1 to
// 7.
const std::vector<std::string> kLaterWeek{"8", "9", "10", "11", "12", "13", "14"};
const std::vector<bool> kNone(7, false);
const std::vector<bool> kAll(7, true);
const std::vector<bool> kFirstOnly{true, false, false, false, false, false, false};

TEST_F(SigninScreen, FirstOpeningOffersTheFirstCellOfTheFirstWeek) {
  startSigned(0);
  screen = openSignin();
  EXPECT_EQ(rows(), kFirstWeek);
  EXPECT_EQ(signedCells(), kNone);
  EXPECT_EQ(signableCells(), kFirstOnly);
  EXPECT_EQ(screen->buttonSign->title(), lang("1105"));
  EXPECT_FALSE(screen->buttonSign->grayed());
  EXPECT_EQ(screen->items[0]->textDay->text(), "第1天");
  EXPECT_EQ(screen->items[0]->textName->text(), lang("item_name_2") + "x100");
}

TEST_F(SigninScreen, SeventhSignInKeepsTheFirstWeekOnScreenAllSigned) {
  startSigned(6);
  screen = openSignin();
  // The count becomes 7, which by itself would belong to the later week. As the sign-in happened
  // today, the screen must stay on rows 1 to 7 with every cell signed; the switch comes the next
  // day.
  click(screen->buttonSign);
  EXPECT_EQ(count(), 7);
  EXPECT_EQ(rows(), kFirstWeek);
  EXPECT_EQ(signedCells(), kAll);
  EXPECT_EQ(signableCells(), kNone);
  EXPECT_EQ(screen->buttonSign->title(), lang("1106"));
  EXPECT_TRUE(screen->buttonSign->grayed());

  // Calls the handler directly, past the grayed button, so the refusal is shown to come from the
  // handler and not just from the button's look.
  screen->on_click_buttonSign();  // a second tap today
  EXPECT_EQ(count(), 7);
  EXPECT_EQ(side.rewardPopups.size(), 1u);
}

TEST_F(SigninScreen, NextDayStartsTheLaterWeekAtRowEight) {
  // The same count of 7 as at the end of the previous test, but with the last sign-in a day ago.
  // That alone moves the screen to rows 8 to 14 with nothing signed.
  startSigned(7);
  screen = openSignin();
  EXPECT_EQ(rows(), kLaterWeek);
  EXPECT_EQ(signedCells(), kNone);
  EXPECT_EQ(signableCells(), kFirstOnly);
  click(screen->buttonSign);
  ASSERT_EQ(side.rewardPopups.size(), 1u);
  EXPECT_EQ(side.rewardPopups[0].itemId, "2");
  EXPECT_EQ(side.rewardPopups[0].count, 150);  // row "8"
  EXPECT_EQ(signedCells(), kFirstOnly);
}

TEST_F(SigninScreen, EachSignInTakesItsWeeksRow) {
  startSigned(0);
  // n-th sign-in -> the row it takes.
  const std::vector<std::pair<int, std::string>> cases{
      {1, "1"}, {7, "7"}, {8, "8"}, {14, "14"}, {15, "8"}, {21, "14"}, {22, "8"}};
  // Up to 7 the row is n itself; after that it is 8 + (n - 1) % 7. For n = 15 that is 14 % 7 = 0,
  // so cell 0 and row "8"; for n = 21 it is 20 % 7 = 6, so cell 6 and row "14".
  for (const auto& [n, rowId] : cases) {
    SCOPED_TRACE(n);
    // Stores one sign-in fewer than n, made yesterday, so the click below is the n-th.
    setRecord(n - 1, 1);
    side.rewardPopups.clear();
    screen = openSignin();
    EXPECT_EQ(screen->items[(n - 1) % 7]->signinId, rowId);  // the cell being signed shows it
    click(screen->buttonSign);
    // The expected reward is read from the table, so this test checks the choice of row and does
    // not break when amounts change.
    auto row = db::get_signin_db(rowId);
    ASSERT_TRUE(row);
    ASSERT_EQ(side.rewardPopups.size(), 1u);
    EXPECT_EQ(side.rewardPopups[0].itemId, row->item_id);
    EXPECT_EQ(side.rewardPopups[0].count, row->count);
    screen->close(true);
  }
}

TEST_F(SigninScreen, DaysApartCountOneSignInEach) {
  startSigned(0);
  screen = openSignin();
  click(screen->buttonSign);
  screen->close(true);

  // Five days pass with one sign-in before them. The missed days neither reset the count nor skip
  // cells: the second cell is next and the count goes from 1 to 2.
  moveClock(5 * kDayMs);
  screen = openSignin();
  EXPECT_EQ(signableCells(), (std::vector<bool>{false, true, false, false, false, false, false}));
  click(screen->buttonSign);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(signedCells(), (std::vector<bool>{true, true, false, false, false, false, false}));
}

TEST_F(SigninScreen, StatisticsCarryTheCountBeforeTheSignIn) {
  startSigned(0);
  screen = openSignin();
  click(screen->buttonSign);
  EXPECT_EQ(commonEvents("10071", "0", "0"), 1);
  screen->close(true);

  // Overwrites today's sign-in with seven older ones, so the screen can sign again without moving
  // the clock. The event then carries 7, not 8.
  setRecord(7, 1);
  screen = openSignin();
  click(screen->buttonSign);
  EXPECT_EQ(commonEvents("10071", "7", "0"), 1);
}

TEST_F(SigninScreen, RewardIsAddedWithTheSignInAndThePopupOnlyShowsIt) {
  startSigned(0);
  const int coins = mItem::Inst->getItemAmount("2");
  screen = openSignin();
  click(screen->buttonSign);
  // The popup is never confirmed: the coins are there all the same.
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + 100);
  ASSERT_EQ(side.rewardPopups.size(), 1u);
  // This reason marks the popup as display only. The 100 coins were already added by the sign-in,
  // so a popup that granted them too would pay twice.
  EXPECT_EQ(side.rewardPopups[0].reason, showItemType::ONLY_SHOW);
}

TEST_F(SigninScreen, WithTheNativeCellTheSignableCellSigns) {
  start();
  // With 8 stored, 8 % 7 = 1, so items[1] is the only cell that may sign.
  setRecord(8, 1);  // the second week, its second day to sign
  // A precondition: if the ad point were inactive, the sign button would stay and the cell clicks
  // below would test the wrong path.
  ASSERT_TRUE(mgrAdv::checkActive(Panel_qiandao::kNativeAdPoint));
  screen = openSignin();
  ASSERT_NE(screen->ad.comAd, nullptr);
  EXPECT_FALSE(screen->buttonSign->visible());

  // A cell that is not signable still logs its click but changes nothing: the count stays at 8.
  click(screen->items[3]);
  EXPECT_TRUE(logs.contains("onClickItem 3"));
  EXPECT_EQ(count(), 8);
  click(screen->items[1]);
  EXPECT_EQ(count(), 9);
  click(screen->items[1]);  // its own click again
  EXPECT_TRUE(logs.contains("onClickItem 1"));
  EXPECT_EQ(count(), 9);
}

TEST_F(SigninScreen, NativeCloseButtonReportsThePlayerDisposalDoesNot) {
  start();
  screen = openSignin();
  ASSERT_NE(screen->ad.comAd, nullptr);
  screen->ad.buttonNativeClose->dispatchSimple(platform::ui::kEventClick);
  // Type 1 stands for the player's own close. The first screen is then closed as well, and the
  // final list shows that this added no second entry.
  EXPECT_EQ(nativeCloseTypes(), std::vector<int>{1});
  screen->close(true);

  screen = openSignin();
  ASSERT_NE(screen->ad.comAd, nullptr);
  screen->close(true);
  // The 0 comes from the second screen, which was disposed with its ad still showing. The full
  // list {1, 0} proves one report per ad: one for the player's close and one for the disposal.
  EXPECT_EQ(nativeCloseTypes(), (std::vector<int>{1, 0}));
}

}  // namespace
