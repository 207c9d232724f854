// The engine's hooks take fixed places within their phase whichever module is used first; the UI
// phase runs the timer service before the UI tweens. The engine's hooks register once per
// process, so each case needs a process of its own (ctest runs every test in one).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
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

// A game hook added before any engine module is used still runs after the engine's own hooks of
// its phase, and those keep the frame's order.
class EngineHookPlaces : public testing_support::GameTest {};

TEST_F(EngineHookPlaces, EachPhaseRunsTheEngineHooksInTheirPlacesBeforeTheGames) {
  const std::vector<FramePhase> phases = {FramePhase::Input,      FramePhase::Physics, FramePhase::Update,
                                          FramePhase::Routines,   FramePhase::UI,      FramePhase::Tweens,
                                          FramePhase::LateUpdate, FramePhase::Draw,    FramePhase::Destroy};
  std::vector<int> gameHooks;
  for (FramePhase p : phases) gameHooks.push_back(Frame::addHook(p, "game", [] {}));
  // First use in the reverse of the frame's order.
  GTween::to(0, 1, 1);
  GRoot::inst();
  TimerService::inst();
  tween::delayedCall(1, [] {});
  render::RenderWorld::current();
  physics::PhysicsWorld::current();
  GameObject::create("user");
  auto names = [](FramePhase p) { return Frame::hookNames(p); };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(FramePhase::Input), (Names{"keyboard", "pointer and touches", "game"}));
  EXPECT_EQ(names(FramePhase::Physics), (Names{"physics", "game"}));
  EXPECT_EQ(names(FramePhase::Update), (Names{"scene update", "game"}));
  EXPECT_EQ(names(FramePhase::Routines), (Names{"scene routines", "game"}));
  EXPECT_EQ(names(FramePhase::UI), (Names{"timer service", "ui", "ui input events", "game"}));
  EXPECT_EQ(names(FramePhase::Tweens), (Names{"tween", "game"}));
  EXPECT_EQ(names(FramePhase::LateUpdate), (Names{"scene late update", "game"}));
  EXPECT_EQ(names(FramePhase::Draw), (Names{"render", "game"}));
  EXPECT_EQ(names(FramePhase::Destroy), (Names{"scene destroy", "game"}));
  for (int id : gameHooks) Frame::removeHook(id);
}

}  // namespace
