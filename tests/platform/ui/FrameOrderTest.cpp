// The UI phase runs the timer service before the UI tweens whichever module is used first. The
// engine's hooks register once per process, so each case needs a process of its own (ctest runs
// every test in one).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/TimerService.h"
#include "tests/support/GameTest.h"

using namespace platform;
using platform::ui::GRoot;
using platform::ui::GTween;
using platform::ui::TimerService;

namespace {

struct FirstUse {
  const char* name;
  bool timerServiceFirst;
};

void PrintTo(const FirstUse& c, std::ostream* os) { *os << c.name; }

class UiPhaseOrder : public testing_support::GameTest, public testing::WithParamInterface<FirstUse> {};

TEST_P(UiPhaseOrder, TimerServiceRunsBeforeTheUiTweensWhicheverIsUsedFirst) {
  if (!Frame::hookNames(FramePhase::UI).empty())
    GTEST_SKIP() << "the UI hooks are already registered in this process; run the case on its own (ctest does)";
  std::vector<std::string> seen;
  auto useTimers = [&] { return TimerService::inst().add(0.001f, 0, [&] { seen.push_back("timer"); }); };
  auto useUi = [&] {
    GRoot::inst();
    GTween::to(0, 1, 10).onUpdate([&](platform::ui::GTweener&) { seen.push_back("tween"); });
  };
  ui::TimerHandle timer;
  if (GetParam().timerServiceFirst) {
    timer = useTimers();
    useUi();
  } else {
    useUi();
    timer = useTimers();
  }
  EXPECT_EQ(Frame::hookNames(FramePhase::UI), (std::vector<std::string>{"timer service", "ui", "ui input events"}));
  runFrames(3);
  TimerService::inst().remove(timer);
  EXPECT_EQ(seen, (std::vector<std::string>{"timer", "tween", "timer", "tween", "timer", "tween"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, UiPhaseOrder,
                         testing::Values(FirstUse{"TimerServiceFirst", true}, FirstUse{"UiRootFirst", false}),
                         [](const testing::TestParamInfo<FirstUse>& i) { return std::string(i.param.name); });

}  // namespace
