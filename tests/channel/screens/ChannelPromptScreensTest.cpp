// The channel prompts: the add-to-desktop prompt in its own package, the picture prompts, the
// privacy tip and the policy fetched from the loopback server.
#include "channel/prompts/PanelPrivacy.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "channel/prompts/PanelAddDeskTop.h"
#include "channel/prompts/PanelAddToDesktopDouyin.h"
#include "channel/prompts/PanelFindMeBaidu.h"
#include "channel/prompts/PanelFindMeDouyin.h"
#include "channel/prompts/PanelFindMeWeixin.h"
#include "channel/prompts/PanelFindmeToutiao.h"
#include "channel/prompts/PanelPrivacyTip.h"
#include "framework/data/FileRecord.h"
#include "framework/ui/ScaleButton.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/UIPackage.h"
#include "tests/channel/screens/ChannelScreensFixture.h"

namespace {

using testing_support::UiDriver;

// Sends the policy request to the fixture's own server, so each test decides what the answer is
// and when it comes.
class ChannelPromptScreens : public channel_test::ChannelScreensTest {
 protected:
  void SetUp() override {
    // Must run first: it starts the server, whose address the next line reads.
    ChannelScreensTest::SetUp();
    PanelPrivacy::policyHost = server.url("");
  }
  // The shown buttons of the privacy tip, in its order.
  static std::vector<std::string> tipButtons(PanelPrivacyTip& tip) {
    std::vector<std::string> shown;
    if (tip.buttonYes->isShown()) shown.push_back("Yes");
    if (tip.buttonNo->isShown()) shown.push_back("No");
    if (tip.buttonPrivacy->isShown()) shown.push_back("Privacy");
    return shown;
  }
  // Opens the policy directly, without the tip, handing it the address to fetch as its context.
  std::shared_ptr<PanelPrivacy> openPolicy() {
    return open<PanelPrivacy>(std::any(AdvanceSettingData{PanelPrivacy::policyUrl(), std::nullopt}));
  }
};

TEST_F(ChannelPromptScreens, AddToDesktopLoadsItsOwnPackageAndAsksForAShortcut) {
  // The package must be absent at first, or the check after opening would not prove that the
  // screen loaded it.
  EXPECT_EQ(platform::ui::UIPackage::getByName("PanelAddDeskTop"), nullptr);
  auto prompt = open<PanelAddDeskTop>();
  ASSERT_TRUE(prompt->isLoaded());
  EXPECT_NE(platform::ui::UIPackage::getByName("PanelAddDeskTop"), nullptr);
  EXPECT_EQ(prompt->panelLayer, PANEL_LAYER::UI_TOP);
  ASSERT_TRUE(tap(prompt->buttonGo));
  auto asks = sent("/c/installShortcut");
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].dump(), R"({"userData":null})");
  // Go closes the prompt as well as asking for the shortcut.
  runFrames(30);
  EXPECT_TRUE(prompt->isDisposed());

  auto again = open<PanelAddDeskTop>();
  ASSERT_TRUE(tap(again->buttonClose));
  runFrames(30);
  EXPECT_TRUE(again->isDisposed());
  // Still the one request from the first prompt: closing with buttonClose does not ask for a
  // shortcut.
  EXPECT_EQ(sent("/c/installShortcut").size(), 1u);
}

TEST_F(ChannelPromptScreens, PicturePromptsBindTheirPicturesAndOnlyTwoCloseOnTheirButton) {
  // A generic lambda, since each screen is a different type with its own members. The flag sets
  // two expectations together: whether buttonClosePress is bound, and whether tapping buttonClose
  // disposes the screen.
  auto check = [this](auto screen, bool closes) {
    ASSERT_TRUE(screen->isLoaded()) << screen->getSourceName();
    EXPECT_NE(screen->image, nullptr);
    EXPECT_EQ(screen->buttonClosePress != nullptr, closes) << screen->getSourceName();
    EXPECT_NE(screen->buttonClose, nullptr);
    tap(screen->buttonClose);
    runFrames(30);
    EXPECT_EQ(screen->isDisposed(), closes) << screen->getSourceName();
    // A screen that ignored the tap is closed here at once, so it does not stay on top of the next
    // one.
    if (!screen->isDisposed()) screen->close(true);
  };
  auto douyinDesk = open<PanelAddToDesktopDouyin>();
  EXPECT_NE(douyinDesk->game_icon, nullptr);
  check(douyinDesk, false);
  check(open<PanelFindMeBaidu>(), false);
  auto douyin = open<PanelFindMeDouyin>();
  EXPECT_NE(douyin->game_icon, nullptr);
  check(douyin, true);
  auto weixin = open<PanelFindMeWeixin>();
  EXPECT_NE(weixin->game_icon2, nullptr);
  check(weixin, false);
  auto toutiao = open<PanelFindmeToutiao>();
  EXPECT_NE(toutiao->game_icon1, nullptr);
  check(toutiao, true);
}

TEST_F(ChannelPromptScreens, AFirstTipOffersNoAndAfterYesOnlyConfirmation) {
  auto tip = open<PanelPrivacyTip>();
  ASSERT_TRUE(tip->isLoaded());
  EXPECT_EQ(tip->panelLayer, PANEL_LAYER::TOP);
  EXPECT_EQ(tipButtons(*tip), (std::vector<std::string>{"Yes", "No", "Privacy"}));
  // No asks the channel to end the game and does not close the tip, so Yes can still be tapped
  // afterwards.
  ASSERT_TRUE(tap(tip->buttonNo));
  EXPECT_EQ(sent("/c/exitGame").size(), 1u);  // the channel ends the game
  EXPECT_FALSE(tip->isClosing());
  ASSERT_TRUE(tap(tip->buttonYes));
  // The stored answer is what the next tip goes by: with bAgree at "1" it leaves out the No
  // button.
  EXPECT_EQ(FileRecord::getData("bAgree"), "1");
  runFrames(30);
  EXPECT_TRUE(tip->isDisposed());

  auto later = open<PanelPrivacyTip>();
  EXPECT_EQ(tipButtons(*later), (std::vector<std::string>{"Yes", "Privacy"}));
}

TEST_F(ChannelPromptScreens, ThePolicyComesFromTheLoopbackServer) {
  // Served before the tip opens, so the answer is ready when the Privacy button starts the
  // request.
  server.serve(PanelPrivacy::kPolicyPath, R"({"policyText": "P"})", "application/json");
  auto tip = open<PanelPrivacyTip>();
  ASSERT_TRUE(tap(tip->buttonPrivacy));
  // The download takes real time, so frames run until the text is there. The panel is looked up on
  // each try and may still be null.
  ASSERT_TRUE(runUntil([] {
    auto p = Director::findPanel<PanelPrivacy>();
    return p && p->isLoaded() && p->comDesc->title() == "P";
  }));
  EXPECT_EQ(server.requestCount(PanelPrivacy::kPolicyPath), 1);
  auto policy = Director::findPanel<PanelPrivacy>();
  EXPECT_EQ(policy->panelLayer, PANEL_LAYER::TOP);
  // A tap on the text is only logged; it is Yes that closes the policy.
  ASSERT_TRUE(tap(policy->comDesc));
  EXPECT_TRUE(logs.contains("---> on_click_comDesc"));
  ASSERT_TRUE(tap(policy->buttonYes));
  runFrames(30);
  EXPECT_TRUE(policy->isDisposed());
  EXPECT_FALSE(tip->isClosing());  // the tip waits for its own answer

  // Asked anew at every opening.
  auto again = openPolicy();
  ASSERT_TRUE(runUntil([again] { return again->comDesc->title() == "P"; }));
  // A second request for the same address shows that the text of the first opening was not reused.
  EXPECT_EQ(server.requestCount(PanelPrivacy::kPolicyPath), 2);
}

TEST_F(ChannelPromptScreens, AnAnswerAfterClosingChangesNothing) {
  // The handler holds its answer back for 300 ms, which leaves time to close the screen while the
  // request is still running.
  server.get(PanelPrivacy::kPolicyPath, [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    res.set_content(R"({"policyText": "late"})", "application/json");
  });
  auto policy = openPolicy();
  // close(true) disposes the screen at once, without waiting for frames.
  policy->close(true);
  ASSERT_TRUE(policy->isDisposed());
  // The answer arrives for a screen that is gone: it is dropped before it is read.
  ASSERT_TRUE(runUntil([this] { return server.requestCount(PanelPrivacy::kPolicyPath) == 1; }));
  runFrames(60);
  EXPECT_FALSE(logs.contains("policy answer not read"));
}

TEST_F(ChannelPromptScreens, WithoutAReadablePolicyTheItemsTextStays) {
  // Valid JSON without the policyText key, so the download succeeds and only the reading finds
  // nothing.
  server.serve(PanelPrivacy::kPolicyPath, R"({"other": 1})", "application/json");
  auto policy = openPolicy();
  const std::string original = "隐私政策加载中...";
  ASSERT_EQ(policy->comDesc->title(), original);
  // The title is expected to stay the same and gives nothing to wait for, so the log line marks
  // the moment when the answer has been handled.
  ASSERT_TRUE(runUntil([this] { return logs.contains("no policyText"); }));
  EXPECT_EQ(policy->comDesc->title(), original);

  PanelPrivacy::policyHost = "http://127.0.0.1:1";  // nothing listens there
  auto offline = openPolicy();
  ASSERT_TRUE(runUntil([this] { return logs.contains("_GetRequest Error:"); }));
  EXPECT_EQ(offline->comDesc->title(), original);
  // The screen can still be closed with Yes after the request has failed.
  ASSERT_TRUE(tap(offline->buttonYes));
  runFrames(30);
  EXPECT_TRUE(offline->isDisposed());
}

TEST_F(ChannelPromptScreens, OnlyAnObjectWithThePolicyKeyIsRead) {
  // One answer body and the text expected from it, unset when nothing can be read. A value that is
  // not a string becomes its compact JSON, so 5 gives "5" and {"a": 1} gives {"a":1}, while null
  // counts as no text. The last row has exactly kMaxPolicyBytes characters of text, and the 18
  // characters around it push the whole answer over that size.
  struct Case {
    std::string answer;
    std::optional<std::string> text;
  } cases[] = {
      {R"({"policyText": "隐私"})", "隐私"},
      {R"({"policyText": 5})", "5"},
      {R"({"policyText": {"a": 1}})", R"({"a":1})"},
      {R"({"policyText": null})", std::nullopt},
      {R"({})", std::nullopt},
      {R"(["policyText"])", std::nullopt},
      {"not json", std::nullopt},
      {"", std::nullopt},
      {std::string(300, '[') + std::string(300, ']'), std::nullopt},  // deeper than any reader goes
      {R"({"policyText": ")" + std::string(PanelPrivacy::kMaxPolicyBytes, 'x') + R"("})", std::nullopt},
  };
  // Only the first 40 characters are printed, because two of the answers are very long.
  for (const auto& c : cases) EXPECT_EQ(PanelPrivacy::readPolicyText(c.answer), c.text) << c.answer.substr(0, 40);
  EXPECT_EQ(PanelPrivacy::policyUrl(), server.url("") + "/notice/policy/tovanelpolicy.json");
}

}  // namespace
