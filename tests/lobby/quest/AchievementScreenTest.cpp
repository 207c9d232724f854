// The achievement screen: which achievements it lists, in which order, the met count, and its
// native ad cell ("ach_item").
#include <gtest/gtest.h>

#include "lobby/quest/CustomAchItem.h"
#include "lobby/quest/Panel_chengjiu.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "tests/lobby/LobbyScreensFixture.h"

namespace {

using platform::Json;

// An achievement row of quest_db.
Json achievement(const std::string& id, int order, bool hidden = false) {
  // The goals are left empty because the tests store the state of each achievement directly
  // instead of reaching it through progress. The order and the hidden flag are what the screen's
  // listing depends on.
  return {{"id", id}, {"type", 2}, {"gid", 1}, {"order", order}, {"icon", "ui://icon/quest_2"},
          {"desc", "quest_desc_2"}, {"goals", Json::array()}, {"bHide", hidden}};
}

// startWithFour stores the quest states, starts the game with matching rows and turns the native
// ads off; the panel is opened afterwards. The ad tests call start themselves, because they need
// the ad point as it is set up there.
class AchievementScreen : public lobby_test::LobbyScreensTest {
 protected:
  // The shipped achievement replaced by three listed ones, met (order 5), in progress (order 1)
  // and met (order 2), and a hidden met one.
  void startWithFour() {
    // COMMITABLE stands for a met achievement and UPDATABLE for a running one. The states are
    // stored before the start, and their ids must match the rows patched in below.
    storeQuests({{"a5", QUEST_STATE::COMMITABLE},
                 {"a1", QUEST_STATE::UPDATABLE},
                 {"a2", QUEST_STATE::COMMITABLE},
                 {"ah", QUEST_STATE::COMMITABLE}});
    // The null removes the shipped achievement "2", so the four rows here are the whole set.
    start({{"quest_db",
            {{"2", nullptr},
             {"a5", achievement("a5", 5)},
             {"a1", achievement("a1", 1)},
             {"a2", achievement("a2", 2)},
             {"ah", achievement("ah", 3, true)}}}});
    nativeAdsOff();
  }
  // The expected line is built from the panel's own text id, with the met count first and the
  // listed count second.
  static std::string total(int met, int listed) {
    return platform::codec::formatText(ObjExtentions::Lang(Panel_chengjiu::kTotalTextId), met, listed);
  }
};

// The achievement rows of quest_db as a patch: the shipped one removed, or hidden.
class AchievementScreenEmpty : public AchievementScreen, public testing::WithParamInterface<const char*> {};

// Runs once for each patch. A removed achievement and a hidden one must look the same: an empty
// list and a total of 0/0, so hidden rows do not count towards the second number either.
TEST_P(AchievementScreenEmpty, ListsNothingAndCountsZeroOfZero) {
  start({{"quest_db", platform::codec::parseJson(GetParam())}});
  auto screen = open<Panel_chengjiu>();
  EXPECT_EQ(screen->listQuest->numItems(), 0);
  EXPECT_EQ(screen->textTotal->text(), total(0, 0));
}

INSTANTIATE_TEST_SUITE_P(AchievementScreen, AchievementScreenEmpty,
                         testing::Values(R"({"2": null})", R"({"2": {"bHide": true}})"));

TEST_F(AchievementScreen, MetOnesComeFirstThenRunningOnesEachByOrder) {
  startWithFour();
  auto screen = open<Panel_chengjiu>();
  // The running a1 has the lowest order, 1, and still comes last, because being met weighs more
  // than the order. Among the met ones 2 comes before 5. The hidden "ah" is missing although it is
  // met.
  EXPECT_EQ(screen->questList, (std::vector<std::string>{"a2", "a5", "a1"}));
  ASSERT_EQ(screen->listQuest->numItems(), 3);
  std::vector<int> pages;
  // The row's first controller has page 1 for a met achievement and page 0 for a running one, so
  // the pages follow the sorted list.
  for (int i = 0; i < 3; ++i) pages.push_back(page(row<CustomAchItem>(screen->listQuest, i), 0));
  EXPECT_EQ(pages, (std::vector<int>{1, 1, 0}));
}

TEST_F(AchievementScreen, TotalCountsTheListedMetOnesOnly) {
  startWithFour();
  auto screen = open<Panel_chengjiu>();
  // Three of the four stored achievements are met, but "ah" is hidden, which leaves 2 of 3.
  EXPECT_EQ(screen->finishCount, 2);
  EXPECT_EQ(screen->textTotal->text(), total(2, 3));
  // The total is formatted with two numbers, so the text must keep both placeholders in this
  // order.
  EXPECT_EQ(lang("17"), "已达成 {0}/{1}");
}

TEST_F(AchievementScreen, NativeCellIsPlacedAndItsCloseButtonReportsTypeZero) {
  start();
  // Without an active point the screen would place no cell, and the rest of the test would have
  // nothing to check.
  ASSERT_TRUE(mgrAdv::checkActive(Panel_chengjiu::kNativeAdPoint));
  auto screen = open<Panel_chengjiu>();
  ASSERT_NE(screen->ad.comAd, nullptr);
  // Page 1 of the screen's second controller is the layout with the ad cell; without an ad it
  // stays on page 0.
  EXPECT_EQ(page(screen->resNode.get(), 1), 1);
  ASSERT_EQ(sdk->requestsOf("/c/openAdv").size(), 1u);
  // The requested id is the point's name with "native_" in front.
  EXPECT_EQ(sdk->requestsOf("/c/openAdv")[0]["data"]["advId"], "native_ach_item");

  screen->ad.buttonNativeClose->dispatchSimple(platform::ui::kEventClick);
  // A null comAd marks the cell as closed, and this is what keeps the disposal below from
  // reporting a second close.
  EXPECT_EQ(screen->ad.comAd, nullptr);
  screen->close(true);
  EXPECT_EQ(nativeCloseTypes(), std::vector<int>{0});  // the disposal closes nothing more
}

// The cell is still placed when the screen goes, so the disposal has to close it. The result is a
// single report of type 0, the same as from the cell's own button.
TEST_F(AchievementScreen, DisposalClosesThePlacedCellAsNotClosedByThePlayer) {
  start();
  auto screen = open<Panel_chengjiu>();
  ASSERT_NE(screen->ad.comAd, nullptr);
  screen->close(false);
  runSeconds(1);  // the close animation
  EXPECT_TRUE(screen->isDisposed());
  EXPECT_EQ(nativeCloseTypes(), std::vector<int>{0});
}

TEST_F(AchievementScreen, InactivePointHidesTheCell) {
  start();
  // The ads are switched off after the start and before the panel opens, since the panel decides
  // on its cell when it opens.
  nativeAdsOff();
  auto screen = open<Panel_chengjiu>();
  EXPECT_EQ(screen->ad.comAd, nullptr);
  EXPECT_FALSE(screen->ad.comNativeAd->visible());
  EXPECT_EQ(page(screen->resNode.get(), 1), 0);
  // An inactive point must not just hide the cell but also send no request.
  EXPECT_TRUE(sdk->requestsOf("/c/openAdv").empty());
}

}  // namespace
