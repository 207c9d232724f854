// The watch-an-ad offer dialog: its text and offer statistic, Yes with and without confirmation,
// the point's success closing it once, No, and the older PanelAdSure.
#include "channel/screens/PanelAdDialog.h"

#include <gtest/gtest.h>

#include "channel/screens/PanelAdSure.h"
#include "framework/data/vex_db.h"
#include "framework/ui/PanelDialog.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "tests/channel/screens/ChannelScreensFixture.h"

namespace {

// Opens the dialog with callbacks that only count, so a test can tell a reward given once from one
// given twice or not at all.
class AdConfirmDialog : public channel_test::ChannelScreensTest {
 protected:
  // Opens an offer for the given ad point and then empties the recorded requests and events. What
  // a test finds afterwards was caused by its own taps and answers, not by the opening.
  std::shared_ptr<PanelAdDialog> openOffer(const std::string& point = "plain") {
    auto ctx = std::make_shared<PanelAdDialogContext>();
    ctx->desc = "Watch for a replicator?";
    ctx->advName = point;
    ctx->sureCallback = [this] { ++sure; };
    ctx->cancleCallback = [this] { ++cancelled; };
    auto dialog = open<PanelAdDialog>(std::any(ctx));
    // Has to be taken before the requests are cleared, or the statistic sent on opening would be
    // lost.
    offerStatistics = sent("/c/postBulkstat");
    sdk->requests.clear();
    events.clear();
    return dialog;
  }
  // Plays the SDK's answer for a point. Code 1 is a success; the tests pass 0 for a failure.
  void showResult(const std::string& point, int code = 1) {
    answer("/c/openAdvResult", {{"code", code}, {"userData", userText(point)}});
  }
  std::vector<platform::Json> offerStatistics;
  int sure = 0;
  int cancelled = 0;
};

TEST_F(AdConfirmDialog, ShowsTheOfferAndCountsIt) {
  auto dialog = openOffer();
  ASSERT_EQ(offerStatistics.size(), 1u);
  // The point "plain" is reported as "t_plain".
  EXPECT_EQ(offerStatistics[0].dump(), R"(["videoPointEvent","t_plain","1","0"])");
  ASSERT_TRUE(dialog->isLoaded());
  EXPECT_EQ(dialog->text_desc->text(), "Watch for a replicator?");
  EXPECT_EQ(dialog->panelLayer, PANEL_LAYER::UI_TOP);
  EXPECT_TRUE(logs.contains("Watch for a replicator?名字是"));
  EXPECT_EQ(Director::findPanel<PanelAdDialog>(), dialog);
}

TEST_F(AdConfirmDialog, TwoYesTapsSendTwoRequestsAndTheRewardComesOnce) {
  auto dialog = openOffer();
  ASSERT_TRUE(tap(dialog->button_yes));
  ASSERT_TRUE(tap(dialog->button_yes));
  EXPECT_EQ(sent("/c/openAdv").size(), 2u);  // the point's cool-down does not hold back an offer
  EXPECT_FALSE(dialog->isClosing());

  showResult("plain");
  showResult("plain");  // during the close animation
  EXPECT_EQ(sure, 1);
  EXPECT_TRUE(dialog->isClosing());
  // Thirty frames take the dialog past its close animation, so the third success reaches a dialog
  // that is already disposed.
  runFrames(30);
  EXPECT_TRUE(dialog->isDisposed());
  showResult("plain");
  EXPECT_EQ(sure, 1);
  EXPECT_EQ(cancelled, 0);
}

// The dialog reacts only when both the point and the code fit: "capped" has the wrong point, and
// code 0 is no success.
TEST_F(AdConfirmDialog, AnotherPointsSuccessAndAFailureLeaveItOpen) {
  auto dialog = openOffer();
  ASSERT_TRUE(tap(dialog->button_yes));
  showResult("capped");
  showResult("plain", 0);
  runFrames(30);
  EXPECT_FALSE(dialog->isClosing());
  EXPECT_EQ(sure, 0);
}

TEST_F(AdConfirmDialog, AFreeTicketSuccessClosesItWithTheReward) {
  // Two free tickets: this tap uses one without asking the SDK for an ad, so the tip below reports
  // 1 remaining.
  mgrAdv::resetMaxFreeAdvCount(2);
  auto dialog = openOffer();
  ASSERT_TRUE(tap(dialog->button_yes));
  EXPECT_TRUE(sent("/c/openAdv").empty());
  runFrames(10);  // the ticket's stand-in answer after 0.1 s
  EXPECT_EQ(sure, 1);
  EXPECT_TRUE(dialog->isClosing());
  EXPECT_NE(std::find(events.begin(), events.end(), "tip Remaining 1 Video Awards."), events.end());
}

TEST_F(AdConfirmDialog, WithConfirmationOnAPointInItsCoolDownOnlyTips) {
  db::vex_db::b_adv_confirm = true;
  db::vex_db::ad_video_cds = {30};
  // Runs after the fields are set, so that the manager works with the new values when the next
  // line dispatches.
  mgrAdv::hotfixVex();
  // This dispatch comes before openOffer, which clears what it recorded, so the checks below see
  // only the effect of the tap.
  mgrAdv::dispatchAdv("cooled", std::nullopt, true, false);  // starts its cool-down
  auto dialog = openOffer("cooled");
  ASSERT_TRUE(tap(dialog->button_yes));
  runFrames(40);
  EXPECT_EQ(events, std::vector<std::string>{"tip 廣告CD中，請稍後再試"});
  EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
  EXPECT_TRUE(sent("/c/openAdv").empty());
}

TEST_F(AdConfirmDialog, WithConfirmationOnTheQuestionsYesRequestsTheAd) {
  db::vex_db::b_adv_confirm = true;
  auto dialog = openOffer();
  ASSERT_TRUE(tap(dialog->button_yes));
  runFrames(40);
  auto question = Director::findPanel<PanelDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->text_desc->text(), "是否觀看視頻獲取複製器？");
  EXPECT_TRUE(question->button_no->visible());
  EXPECT_TRUE(sent("/c/openAdv").empty());
  ASSERT_TRUE(tap(question->button_yes));
  // The ad is requested by the question's Yes, not the offer's. The offer stays open after it,
  // since only a successful result closes it.
  EXPECT_EQ(sent("/c/openAdv").size(), 1u);
  EXPECT_FALSE(dialog->isClosing());
}

// Once No is tapped the offer is decided: a success that arrives during the close no longer gives
// the reward.
TEST_F(AdConfirmDialog, NoClosesItAndTellsTheOpener) {
  auto dialog = openOffer();
  ASSERT_TRUE(tap(dialog->button_no));
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(dialog->isClosing());
  showResult("plain");
  EXPECT_EQ(sure, 0);
  EXPECT_TRUE(screenRequests().empty());
}

// open passes an empty std::any here, so the dialog finds no context to read.
TEST_F(AdConfirmDialog, WithoutContextItLogsAndCloses) {
  auto dialog = open<PanelAdDialog>();
  EXPECT_TRUE(dialog->isDisposed());
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "PanelAdDialog opened without a PanelAdDialogContext; closed"));
}

TEST_F(AdConfirmDialog, TheOlderPromptOnlyClosesOnNo) {
  auto prompt = open<PanelAdSure>();
  ASSERT_TRUE(prompt->isLoaded());
  // Yes on this prompt only writes a log line and leaves it open.
  ASSERT_TRUE(tap(prompt->button_yes));
  EXPECT_TRUE(logs.contains("---> on_click_button_yes"));
  EXPECT_FALSE(prompt->isClosing());
  ASSERT_TRUE(tap(prompt->button_no));
  EXPECT_TRUE(logs.contains("---> on_click_button_no"));
  // Already disposed after the two frames that tap runs, with no further frames needed.
  EXPECT_TRUE(prompt->isDisposed());
}

}  // namespace
