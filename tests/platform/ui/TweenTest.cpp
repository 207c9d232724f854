/*
 * Runs UI tweens on a graph under the root and checks the values they write, when they complete
 * and how they end early. A tween interpolates from a start to an end value and hands the result
 * to a target property, to an update callback or to both. Each test lets simulated time pass and
 * then reads the object or a counter.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "tests/support/GameTest.h"

using namespace platform::ui;

namespace {

class UiTween : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    obj = std::make_shared<GGraph>();
    GRoot::inst()->addChild(obj);
  }
  std::shared_ptr<GGraph> obj;
};

TEST_F(UiTween, PropertiesReachTheirEndAfterDelayAndDuration) {
  struct Case {
    TweenProp prop;
    float end;
    float (*read)(const GObject&);
  } cases[] = {
      {TweenProp::Alpha, 0.25f, [](const GObject& o) { return o.alpha(); }},
      {TweenProp::X, 40, [](const GObject& o) { return o.x(); }},
      {TweenProp::Rotation, 90, [](const GObject& o) { return o.rotation(); }},
  };
  for (const auto& c : cases) {
    int done = 0;
    // Starting from the current value means that an unchanged reading during the delay is what an
    // untouched object would show.
    float start = c.read(*obj);
    GTween::to(start, c.end, 0.2f).setTarget(obj.get(), c.prop).setDelay(0.1f).onComplete([&] { ++done; });
    runSeconds(0.09f);
    EXPECT_FLOAT_EQ(c.read(*obj), start);  // still in the delay
    runSeconds(0.2f);
    EXPECT_FLOAT_EQ(c.read(*obj), c.end);
    EXPECT_EQ(done, 1);
  }
  GTween::to({1, 1}, {2, 3}, 0.1f).setTarget(obj.get(), TweenProp::Scale);
  runSeconds(0.2f);
  EXPECT_FLOAT_EQ(obj->scaleY(), 3);
}

TEST_F(UiTween, BackOutOvershootsBeforeSettling) {
  float peak = 0;
  GTween::to(0.0f, 1.0f, 0.4f).setEase(EaseType::BackOut).onUpdate([&](GTweener& t) { peak = std::max(peak, t.value()); });
  runSeconds(0.5f);
  EXPECT_GT(peak, 1.05f);
  // Quadratic ease-out at the halfway point: 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_NEAR(evaluateEase(EaseType::QuadOut, 0.5f), 0.75f, 1e-6);
  EXPECT_EQ(easeFromName("backOut"), EaseType::BackOut);
}

TEST_F(UiTween, KillAndDisposedTargetEndWithoutCompletion) {
  int done = 0;
  GTween::to(0.0f, 1.0f, 0.3f).setTarget(obj.get(), TweenProp::Alpha).onComplete([&] { ++done; });
  runFrames(2);
  // Ends every tween of this target where it stands; without the second argument, completion is
  // not reported.
  GTween::kill(obj.get());
  runSeconds(0.5f);
  EXPECT_EQ(done, 0);

  GTween::to(0.0f, 1.0f, 0.3f).setTarget(obj.get(), TweenProp::Alpha).onComplete([&] { ++done; });
  obj->dispose();
  runSeconds(0.5f);
  EXPECT_EQ(done, 0);
  // The tween of the disposed target is gone from the running set, not merely silent.
  EXPECT_EQ(GTween::runningCount(), 0);

  auto other = std::make_shared<GGraph>();
  GTween::to(0.0f, 1.0f, 0.3f).setTarget(other.get(), TweenProp::Alpha).onComplete([&] { ++done; });
  GTween::kill(other.get(), true);  // complete: end value and completion now
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(other->alpha(), 1);
}

TEST_F(UiTween, DelayedCallRunsOnUnscaledTime) {
  platform::Time::setTimeScale(0);
  int done = 0;
  GTween::delayedCall(0.46f).onComplete([&] { ++done; });
  // 0.44 s is short of the 0.46 s delay, and the next 0.04 s takes it past, to 0.48.
  runSeconds(0.44f);
  EXPECT_EQ(done, 0);
  runSeconds(0.04f);
  EXPECT_EQ(done, 1);
}

TEST_F(UiTween, TextWidthIsDeterministic) {
  // A Latin letter is half the font size wide: 4 * 10 = 40. A CJK character takes the full size: 2
  // * 20 = 40. With several lines the widest counts: 6 * 5 = 30.
  EXPECT_FLOAT_EQ(measureTextWidth("abcd", 20), 40);
  EXPECT_FLOAT_EQ(measureTextWidth("\xe4\xbd\xa0\xe5\xa5\xbd", 20), 40);  // two CJK characters
  EXPECT_FLOAT_EQ(measureTextWidth("ab\nabcdef", 10), 30);
  GTextField t;
  t.setFontSize(20);
  t.setText("Hello");
  EXPECT_FLOAT_EQ(t.width(), 50);
  GRichTextField r;
  r.setFontSize(20);
  r.setText("[color=#ff0000]Hi[/color]");
  EXPECT_EQ(r.displayText(), "Hi");
  // Only the two visible letters are measured, 2 * 10; the colour tags add no width.
  EXPECT_FLOAT_EQ(r.textWidth(), 20);
}

}  // namespace
