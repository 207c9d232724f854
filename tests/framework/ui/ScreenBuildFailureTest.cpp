// A screen whose build fails leaves no trace: not on its stack or layer, not remembered as open,
// its flags cleared, so the next open tries again (with the same one log line while the content
// is still broken) and builds once the content is there.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Frame.h"
#include "platform/ui/GRoot.h"
#include "tests/framework/ui/TestPanels.h"
#include "tests/support/GameTest.h"
#include "tests/support/UiDriver.h"

using namespace test_panels;
using testing_support::UiDriver;

namespace {

// A screen of the package "late", which is missing until the test supplies it.
class LateScreen : public Dialog {
 public:
  // Points at the package that the fixture's loader refuses until supplied is set.
  LateScreen() {
    url = "ui://late/PanelA";
    tag = "late";
  }
};

// A screen whose item lacks a child its binding requires.
class UnboundScreen : public Dialog {
 public:
  UnboundScreen() { tag = "unbound"; }
  void getExportNodeNames() override { ExportViewTool::bindRequired<platform::ui::GObject>(*this, "missing"); }
};

// Supplies a loader that can be switched from failing to working in the middle of a test, and
// counts how often it is asked. The package "tst" is added up front, so the screens built from it
// do not add to that count.
class ScreenBuildFailure : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The journal is one static list shared by the tests in this program, so entries from an
    // earlier test must go first.
    journal().clear();
    platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
    UiDriver::addPackage(kPackage);
    Director::init();
    // Answers on the next frame, as the resource loader does; the package exists once supplied.
    ViewBase::packageLoader = [this](const std::string&, std::function<void(bool)> done) {
      // Counted when the loader is asked, not when it answers.
      ++requests;
      platform::Frame::postToMainThread([this, done] {
        // Read when the posted answer runs, so the value at that moment decides, not the one at
        // the time of the request.
        if (!supplied) {
          done(false);
          return;
        }
        std::string late = kPackage;
        late.replace(late.find("\"tst\""), 5, "\"late\"");
        done(UiDriver::addPackage(late) != nullptr);
      });
    };
  }

  // Opens T and runs frames until the opener hears the answer.
  template <class T>
  std::optional<bool> open(std::shared_ptr<T>* out = nullptr) {
    // Stays empty until the callback runs, so a missing answer differs from the answer false:
    // comparing an empty optional with false fails the check.
    std::optional<bool> answer;
    auto panel = Director::openPanel<T>([&](bool r) { answer = r; });
    platform::Frame::runUntil([&] { return answer.has_value(); }, 120);
    if (out) *out = panel;
    return answer;
  }
  static bool onNoStack(const PanelBase* p) { return !Director::inStack(p); }
  // Counts over the whole test so far, so the expected number grows with each failed open.
  int failures() const { return logs.count("cannot be built"); }

  int requests = 0;
  bool supplied = false;
};

// Opens the same type three times over a working screen: two failures, then a success once the
// package is there. The caller keeps each panel in a shared pointer, so its flags and parent can
// still be read after the Director has dropped it.
TEST_F(ScreenBuildFailure, AMissingPackageFailsOnceEachOpenAndBuildsOnceItIsSupplied) {
  auto below = Director::openPanel<Dialog>(nullptr);
  below->tag = "below";
  ASSERT_TRUE(platform::Frame::runUntil([&] { return below->isLoaded(); }, 60));
  // Drops the entries of the screen below, so the later comparison holds just what the failed open
  // caused.
  journal().clear();

  std::shared_ptr<LateScreen> first;
  EXPECT_EQ(open<LateScreen>(&first), false);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(failures(), 1);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "ui://late/PanelA: cannot be built"));
  EXPECT_TRUE(onNoStack(first.get()));
  EXPECT_EQ(first->parent(), nullptr) << "off its layer";
  EXPECT_FALSE(Director::isOpened<LateScreen>());
  EXPECT_FALSE(first->isLoading());
  EXPECT_FALSE(first->isLoaded());
  EXPECT_EQ(UiDriver::stack(PANEL_LAYER::UI), (std::vector<std::string>{"ui://tst/PanelA"}));
  EXPECT_TRUE(below->isFocus) << "the screen below has the focus back";
  // The focus moves to the new screen before its build has an answer, and the failure moves it
  // back. No "late loaded" or "late onCreate" may appear.
  EXPECT_EQ(journal(), (std::vector<std::string>{"below blur", "late focus", "late blur", "below focus"}));

  std::shared_ptr<LateScreen> second;
  EXPECT_EQ(open<LateScreen>(&second), false);
  EXPECT_EQ(requests, 2) << "the second open tries again";
  EXPECT_EQ(failures(), 2);
  EXPECT_TRUE(onNoStack(second.get()));

  supplied = true;
  std::shared_ptr<LateScreen> third;
  EXPECT_EQ(open<LateScreen>(&third), true);
  EXPECT_EQ(failures(), 2);
  EXPECT_TRUE(third->isLoaded());
  EXPECT_TRUE(Director::isOpened<LateScreen>());
  EXPECT_EQ(UiDriver::stack(PANEL_LAYER::UI), (std::vector<std::string>{"ui://tst/PanelA", "ui://late/PanelA"}));
}

// Calls create() on the failed object itself instead of opening a new one. It must be back on the
// stack exactly once, and have one mask, which shows that the retry does not pile up on leftovers.
TEST_F(ScreenBuildFailure, TheSameScreenMayBeBuiltAgainAfterAFailure) {
  std::shared_ptr<LateScreen> panel;
  EXPECT_EQ(open<LateScreen>(&panel), false);
  supplied = true;
  std::optional<bool> again;
  panel->create([&](bool r) { again = r; });
  ASSERT_TRUE(platform::Frame::runUntil([&] { return again.has_value(); }, 120));
  EXPECT_EQ(again, true);
  EXPECT_TRUE(panel->isLoaded());
  EXPECT_EQ(std::count(Director::stack(PANEL_LAYER::UI).begin(), Director::stack(PANEL_LAYER::UI).end(), panel), 1);
  int masks = 0;
  // The comparison yields 0 or 1, so the sum is the number of mask children.
  for (const auto& c : panel->children()) masks += c->name() == "panelMask";
  EXPECT_EQ(masks, 1) << "the failed attempt's mask is gone";
}

// A singleton open can return a screen that is already open. The failed one must not count as
// such, or the caller would get a panel that never loaded.
TEST_F(ScreenBuildFailure, ASingletonOpenAfterAFailureBuildsANewScreen) {
  EXPECT_EQ(open<LateScreen>(), false);
  supplied = true;
  std::optional<bool> answer;
  auto panel = Director::openPanelWithSingleton<LateScreen>(std::any(), [&](bool r) { answer = r; });
  ASSERT_TRUE(platform::Frame::runUntil([&] { return answer.has_value(); }, 120));
  EXPECT_EQ(answer, true);
  EXPECT_TRUE(panel->isLoaded()) << "not the failed one handed back as open";
}

// Here the item is built and the binding fails afterwards, so the built node has to be dropped as
// well. The journal check shows that the failure stops the build before onCreate.
TEST_F(ScreenBuildFailure, AFailedBindingDropsTheBuiltItemAndTheStackEntry) {
  std::shared_ptr<UnboundScreen> panel;
  EXPECT_EQ(open<UnboundScreen>(&panel), false);
  EXPECT_EQ(logs.count("bound child not found: cc_missing"), 1);
  EXPECT_EQ(failures(), 0) << "the binding's own line is the one line";
  EXPECT_FALSE(panel->isLoaded());
  EXPECT_FALSE(panel->isLoading());
  EXPECT_EQ(panel->resNode, nullptr);
  EXPECT_TRUE(onNoStack(panel.get()));
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "unbound onCreate"), 0);
}

}  // namespace
