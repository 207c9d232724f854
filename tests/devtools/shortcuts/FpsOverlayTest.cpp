// The frame-rate overlay: its measurement on scaled game time and the GUI pass it draws.
#include <gtest/gtest.h>

#include "devtools/shortcuts/FpsGUI.h"
#include "platform/core/Time.h"
#include "platform/render/RenderBackend.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

namespace {

using platform::render::GuiElement;
using platform::render::NullRenderBackend;

// Draws into the null backend and reads back its last GUI pass, so the overlay is tested by what
// it draws.
class FpsOverlay : public testing_support::GameTest {
 protected:
  // Reuses `entry` while it is set; a test that destroys the object must null the pointer before
  // calling this again.
  FpsGUI* add() {
    if (!entry) entry = platform::GameObject::create("Main").get();
    return entry->addComponent<FpsGUI>().get();
  }
  // Returns an empty text when the pass holds no label, so a missing overlay fails the comparison.
  static std::string label() {
    for (const auto& e : NullRenderBackend::defaultBackend().lastGuiPass())
      if (e.kind == GuiElement::Kind::Label) return e.text;
    return "";
  }
  platform::GameObject* entry = nullptr;
};

// One frame over about ten seconds is 0.1 a second, shown as 0. The next measurement covers only
// its own half second and gives 60.
TEST_F(FpsOverlay, FirstMeasurementSpreadsOverTheTimeSinceStartThenShowsTheRate) {
  runSeconds(10);
  add();
  runFrames(1);
  EXPECT_EQ(label(), "FSP:0");
  runSeconds(0.5f);
  EXPECT_EQ(label(), "FSP:60");
  EXPECT_EQ(FpsGUI::value, 60);
}

// With 60 frames a real second, scale 2 fits 30 frames into a game second and scale 5 fits 60 / 5
// = 12.
TEST_F(FpsOverlay, MeasuresOnScaledTime) {
  for (auto [scale, shown] : {std::pair{2.0f, "FSP:30"}, std::pair{5.0f, "FSP:12"}}) {
    platform::Time::setTimeScale(scale);
    add();
    runSeconds(1.5f);
    EXPECT_EQ(label(), shown) << scale;
    platform::GameObject::destroyImmediate(entry);
    // Without this, add() would use the destroyed object in the next round.
    entry = nullptr;
  }
}

TEST_F(FpsOverlay, EachPassIsTheSpaceThenTheLabel) {
  add();
  runFrames(2);
  const auto& pass = NullRenderBackend::defaultBackend().lastGuiPass();
  ASSERT_EQ(pass.size(), 2u);
  EXPECT_EQ(pass[0].kind, GuiElement::Kind::Space);
  EXPECT_EQ(pass[0].height, 100);
  EXPECT_EQ(pass[1].kind, GuiElement::Kind::Label);
  EXPECT_EQ(pass[1].y, pass[0].y + 100);
  EXPECT_EQ(pass[1].text.rfind("FSP:", 0), 0u);
}

}  // namespace
