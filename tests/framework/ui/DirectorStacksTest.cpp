// A second create of a screen that is building or built changes nothing: one stack entry, one
// mask, and after close the screen is in no stack and hears no more focus calls.
#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "framework/ui/Director.h"
#include "platform/core/Frame.h"
#include "platform/ui/GRoot.h"
#include "tests/framework/ui/TestPanels.h"
#include "tests/support/GameTest.h"
#include "tests/support/UiDriver.h"

using namespace test_panels;
using testing_support::UiDriver;

namespace {

// A screen whose package is loaded on demand and arrives a frame later.
class LateDialog : public Dialog {
 public:
  // The url points into a package that SetUp leaves out, so opening this screen has to go through
  // ViewBase::packageLoader; the "tst" screens skip that step.
  LateDialog() {
    url = "ui://late/PanelA";
    tag = "late";
  }
};

class DirectorStacks : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    journal().clear();
    platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
    UiDriver::addPackage(kPackage);
    Director::init();
    // The answer is posted to the main thread and not given inline. That leaves a gap after
    // openPanel in which the screen is still building, and the second create has to fall into it.
    ViewBase::packageLoader = [](const std::string&, std::function<void(bool)> done) {
      std::string late = kPackage;
      // The package name is replaced with its quotes, five characters in "tst", so the first
      // quoted match is changed and the rest of the text stays as it was.
      late.replace(late.find("\"tst\""), 5, "\"late\"");
      platform::Frame::postToMainThread([late, done] { done(UiDriver::addPackage(late) != nullptr); });
    };
  }

  // Entries are compared by address, so another screen of the same type on the layer would not be
  // counted.
  static long entries(const PanelBase* p) {
    const auto& st = Director::stack(p->panelLayer);
    return std::count_if(st.begin(), st.end(), [&](const auto& e) { return e.get() == p; });
  }
  static int masks(const PanelBase& p) {
    int n = 0;
    for (const auto& c : p.children()) n += c->name() == "panelMask";
    return n;
  }
  // The space after the tag is part of the match: "first" counts "first blur" but not a line of a
  // longer tag such as "first2 blur".
  static int mentions(const std::string& tag) {
    return static_cast<int>(std::count_if(journal().begin(), journal().end(),
                                          [&](const std::string& line) { return line.rfind(tag + " ", 0) == 0; }));
  }
};

TEST_F(DirectorStacks, SecondCreateWhileBuildingAnswersFalseAndChangesNothing) {
  std::optional<bool> first, second;
  auto panel = Director::openPanel<LateDialog>([&](bool r) { first = r; });
  ASSERT_TRUE(panel->isLoading());
  panel->create([&](bool r) { second = r; });
  // An empty optional is not equal to false, so this passes only if create has already called back
  // before it returned.
  EXPECT_EQ(second, false);
  EXPECT_EQ(entries(panel.get()), 1);
  EXPECT_EQ(masks(*panel), 1);
  ASSERT_TRUE(platform::Frame::runUntil([&] { return first.has_value(); }, 60));
  EXPECT_EQ(first, true);
  EXPECT_EQ(entries(panel.get()), 1);
  EXPECT_EQ(masks(*panel), 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "late onCreate"), 1);
}

TEST_F(DirectorStacks, SecondCreateOnABuiltScreenAnswersFalseAndChangesNothing) {
  auto panel = Director::openPanel<Dialog>(nullptr);
  ASSERT_TRUE(platform::Frame::runUntil([&] { return panel->isLoaded(); }, 60));
  std::optional<bool> again;
  panel->create([&](bool r) { again = r; });
  EXPECT_EQ(again, false);
  EXPECT_EQ(entries(panel.get()), 1);
  EXPECT_EQ(masks(*panel), 1);
  EXPECT_GE(Director::getDialogLayer()->getChildIndex(panel.get()), 0);
}

TEST_F(DirectorStacks, AfterCloseTheScreenIsInNoStackAndGetsNoFocusCall) {
  auto first = Director::openPanel<Dialog>(nullptr);
  first->tag = "first";
  ASSERT_TRUE(platform::Frame::runUntil([&] { return first->isLoaded(); }, 60));
  // The repeated create comes before the close on purpose: an extra stack entry left by it would
  // survive the close and show up in the checks below.
  first->create(nullptr);
  first->close(true);
  EXPECT_FALSE(Director::inStack(first.get()));
  EXPECT_TRUE(first->isDisposed());
  // Lines that the close itself wrote for "first" are dropped here, so the count covers just the
  // opening and closing of the next screen.
  journal().clear();
  auto next = Director::openPanel<Dialog2>(nullptr);
  next->tag = "next";
  ASSERT_TRUE(platform::Frame::runUntil([&] { return next->isLoaded(); }, 60));
  next->close(true);
  EXPECT_EQ(mentions("first"), 0) << testing::PrintToString(journal());
  for (int layer = 0; layer < Director::kLayerCount; ++layer) EXPECT_TRUE(Director::stack(layer).empty());
}

}  // namespace
