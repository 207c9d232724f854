// The tap-to-fill reward popup: when the remote values offer it, its pause bit, the fill against
// the drain (in real time for taps, in game time for the drain), the rewards and the cool-downs.
#include "channel/screens/Panel_guanxingdianji.h"

#include <gtest/gtest.h>

#include "framework/data/vex_db.h"
#include "framework/ui/PanelDialog.h"
#include "platform/core/Time.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "tests/channel/screens/ChannelScreensFixture.h"

namespace {

using db::vex_db;

class TapToFillPopup : public channel_test::ChannelScreensTest {
 protected:
  void SetUp() override {
    ChannelScreensTest::SetUp();
    PanelDialog::battle.pause = [this](int flag) { pauses.push_back("pause " + std::to_string(flag)); };
    PanelDialog::battle.resume = [this](int flag) { pauses.push_back("resume " + std::to_string(flag)); };
    Panel_guanxingdianji::openRewardPopup = [this](const ItemInfo& item) {
      rewards.push_back(item.itemId + " x" + std::to_string(item.count));
    };
    // A battle starts now.
    Panel_guanxingdianji::startGameTime = platform::Time::unscaledTime();
  }
  // Offered on every call: ratio 100, 10 s frozen at the start, 10 s between offers.
  static void offerAlways() {
    vex_db::b_confuse_click_ratio = 100;
    vex_db::b_confuse_frezen_duration = 10;
    vex_db::b_confuse_click_cd = 10;
  }
  static std::shared_ptr<Panel_guanxingdianji> popup() { return Director::findPanel<Panel_guanxingdianji>(); }
  // Calls tryAlert every 0.2 s (as the battle does while items change) for `seconds`, and
  // answers when a popup opened.
  bool offeredWithin(float seconds) {
    for (float t = 0; t < seconds; t += 0.2f) {
      Panel_guanxingdianji::tryAlert();
      if (popup()) return true;
      runFrames(12);
    }
    return popup() != nullptr;
  }
  // An open, built popup whose bar has been started by the first tap.
  std::shared_ptr<Panel_guanxingdianji> startedPopup() {
    offerAlways();
    runSeconds(10.1f);
    Panel_guanxingdianji::tryAlert();
    runFrames(40);
    auto p = popup();
    if (!p || !p->isLoaded()) return nullptr;
    testing_support::UiDriver::click(p->buttonClick);
    return p;
  }
  // `count` taps, each followed by `frames` frames (at 60 frames a second; 14 frames apart is a
  // little over 4 taps a second).
  void tapEvery(const std::shared_ptr<Panel_guanxingdianji>& p, int count, int frames) {
    for (int i = 0; i < count && !p->isClosing(); ++i) {
      p->on_click_buttonClick();
      runFrames(frames);
    }
  }
  std::vector<std::string> pauses;
  std::vector<std::string> rewards;
};

TEST_F(TapToFillPopup, WithTheBuiltInValuesItNeverOpens) {
  runSeconds(11);
  EXPECT_FALSE(offeredWithin(30));
}

TEST_F(TapToFillPopup, OpensAfterTheFrozenStartThenNotBeforeItsCoolDownAfterDisposal) {
  offerAlways();
  EXPECT_FALSE(offeredWithin(9.8f));
  EXPECT_TRUE(offeredWithin(1));
  EXPECT_EQ(pauses, std::vector<std::string>{"pause 8192"});  // from its creation
  runFrames(40);
  auto p = popup();
  ASSERT_TRUE(p->isLoaded());
  EXPECT_EQ(p->spriteBar->fillAmount(), 0);
  EXPECT_FLOAT_EQ(p->timePerClick, 0.25f);

  runSeconds(20);  // open for a long time: the cool-down counts from its disposal
  ASSERT_TRUE(testing_support::UiDriver::click(p->buttonClose));
  EXPECT_EQ(pauses, (std::vector<std::string>{"pause 8192", "resume 8192"}));
  runFrames(30);
  ASSERT_TRUE(p->isDisposed());
  EXPECT_FALSE(offeredWithin(9.6f));
  EXPECT_TRUE(offeredWithin(1));
}

TEST_F(TapToFillPopup, TwelveTapsAtFourASecondFillItAndEachItemOpensARewardPopup) {
  vex_db::b_confuse_itemIds = {"2", "99", "15"};  // "99" has no item row
  vex_db::b_confuse_amounts = {10, 1, 5};
  auto p = startedPopup();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->buttonClose->visible());  // the first tap only starts the bar
  EXPECT_EQ(p->totalTime, 0);
  tapEvery(p, 11, 14);
  EXPECT_FALSE(p->isClosing());
  EXPECT_NEAR(p->spriteBar->fillAmount(), 11.0f / 12, 1e-4);
  p->on_click_buttonClick();
  runFrames(1);
  EXPECT_TRUE(p->isClosing());
  EXPECT_FALSE(p->buttonClick->visible());
  EXPECT_EQ(rewards, (std::vector<std::string>{"2 x10", "15 x5"}));
  // The reward popups release the battle when they go, not this one.
  EXPECT_EQ(pauses, std::vector<std::string>{"pause 8192"});
}

TEST_F(TapToFillPopup, SlowerTapsDrainFromAQuarterSecondAfterTheLastTap) {
  auto p = startedPopup();
  ASSERT_NE(p, nullptr);
  tapEvery(p, 8, 14);  // 2 s of fill, the last tap 14 frames ago: no drain yet
  EXPECT_NEAR(p->totalTime, 2.0f, 1e-4);
  runFrames(31);  // the drain starts 0.25 s after the tap, then 30 frames of 2 x 1/60
  EXPECT_NEAR(p->totalTime, 1.0f, 0.04f);
  runFrames(40);
  EXPECT_EQ(p->totalTime, 0);
  EXPECT_EQ(p->spriteBar->fillAmount(), 0);
  EXPECT_FALSE(p->isClosing());
}

TEST_F(TapToFillPopup, AtDoubleSpeedItDrainsTwiceAsFast) {
  auto p = startedPopup();
  ASSERT_NE(p, nullptr);
  platform::Time::setTimeScale(2);
  tapEvery(p, 11, 14);  // the taps count in real time: 2.75 s of fill
  EXPECT_NEAR(p->totalTime, 2.75f, 1e-4);
  runFrames(31);
  EXPECT_NEAR(p->totalTime, 0.75f, 0.07f);
}

TEST_F(TapToFillPopup, AFullBarWithNoItemRowReleasesTheBattle) {
  vex_db::b_confuse_itemIds = {"98", "99"};
  vex_db::b_confuse_amounts = {1, 2};
  auto p = startedPopup();
  ASSERT_NE(p, nullptr);
  tapEvery(p, 12, 14);
  EXPECT_TRUE(p->isClosing());
  EXPECT_TRUE(rewards.empty());
  EXPECT_EQ(pauses, (std::vector<std::string>{"pause 8192", "resume 8192"}));
}

TEST_F(TapToFillPopup, UnusableValuesNeverOpenItButStillStartTheCoolDown) {
  offerAlways();
  runSeconds(10.1f);
  struct Case {
    std::vector<std::string> ids;
    std::vector<int> amounts;
    int duration, count;
  } cases[] = {
      {{}, {}, 3, 12},            // no items
      {{"2"}, {1, 2}, 3, 12},     // lists of different lengths
      {{"2"}, {10}, 0, 12},       // a fill of no time
      {{"2"}, {10}, 3, 0},        // no taps to fill it
      {{"2"}, {10}, -1, -12},
  };
  for (const auto& c : cases) {
    vex_db::b_confuse_itemIds = c.ids;
    vex_db::b_confuse_amounts = c.amounts;
    vex_db::b_confuse_continue_duration = c.duration;
    vex_db::b_confuse_continue_count = c.count;
    Panel_guanxingdianji::nextAlertTime = 0;
    Panel_guanxingdianji::tryAlert();
    runFrames(2);
    EXPECT_EQ(popup(), nullptr) << c.duration << " " << c.count;
    EXPECT_NEAR(Panel_guanxingdianji::nextAlertTime, platform::Time::unscaledTime() + 10, 0.1f);
  }
}

}  // namespace
