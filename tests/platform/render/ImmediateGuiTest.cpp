// The immediate-mode GUI pass: who takes part, the layout of each component's elements, and
// what reaches the null backend.
#include <gtest/gtest.h>

#include "platform/render/ImmediateGui.h"
#include "platform/render/RenderBackend.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

namespace {

using platform::render::GuiElement;
using platform::render::ImmediateGui;
using platform::render::NullRenderBackend;

// Emits two labels, and a space before them only when gap is above 0, so a component adds two or
// three elements to the pass.
struct Labels : platform::render::GuiComponent {
  std::string text = "x";
  float gap = 0;
  void onGUI() override {
    if (gap > 0) ImmediateGui::space(gap);
    ImmediateGui::label(text);
    ImmediateGui::label(text + "2");
  }
};

class ImmediateGuiPass : public testing_support::GameTest {
 protected:
  // Reads the backend's list afresh on each call, so it shows the pass of the latest frame.
  static const std::vector<GuiElement>& pass() { return NullRenderBackend::defaultBackend().lastGuiPass(); }
};

TEST_F(ImmediateGuiPass, EachComponentLaysOutFromTheTopLeftInEnablingOrder) {
  auto go = platform::GameObject::create("gui");
  auto a = go->addComponent<Labels>();
  a->text = "a";
  a->gap = 30;
  auto b = go->addComponent<Labels>();
  b->text = "b";
  runFrames(1);
  // One space and two labels from the first component, two labels from the second.
  ASSERT_EQ(pass().size(), 5u);
  const float m = ImmediateGui::kMargin, h = ImmediateGui::kLabelHeight;
  // The last three numbers are x, y and height. The space takes 30 below the margin, so "a" starts
  // at m + 30 and "a2" one label height lower.
  EXPECT_EQ(pass()[0], (GuiElement{GuiElement::Kind::Space, "", m, m, 30}));
  EXPECT_EQ(pass()[1], (GuiElement{GuiElement::Kind::Label, "a", m, m + 30, h}));
  EXPECT_EQ(pass()[2], (GuiElement{GuiElement::Kind::Label, "a2", m, m + 30 + h, h}));
  // The second component starts again at the margin instead of below the first, so their elements
  // may overlap.
  EXPECT_EQ(pass()[3], (GuiElement{GuiElement::Kind::Label, "b", m, m, h}));
  EXPECT_EQ(pass()[4], (GuiElement{GuiElement::Kind::Label, "b2", m, m + h, h}));
}

TEST_F(ImmediateGuiPass, DisabledInactiveAndDestroyedComponentsLeaveThePass) {
  auto go = platform::GameObject::create("gui");
  auto a = go->addComponent<Labels>();
  runFrames(1);
  EXPECT_EQ(pass().size(), 2u);
  a->setEnabled(false);
  runFrames(1);
  // A frame without any GUI component replaces the list with an empty one; the previous pass does
  // not linger.
  EXPECT_TRUE(pass().empty());
  // The component is enabled again first, so that only the inactive object can be what keeps it
  // out.
  a->setEnabled(true);
  go->setActive(false);
  runFrames(1);
  EXPECT_TRUE(pass().empty());
  go->setActive(true);
  runFrames(1);
  EXPECT_EQ(pass().size(), 2u);
  platform::GameObject::destroyImmediate(go.get());
  runFrames(1);
  EXPECT_TRUE(pass().empty());
  // Destruction also takes the component off the GUI's own list, beyond leaving the pass empty.
  EXPECT_EQ(ImmediateGui::componentCount(), 0);
}

TEST_F(ImmediateGuiPass, LayoutCallsOutsideAPassAreIgnoredWithAWarning) {
  // No pass is open here, so the label is dropped and not kept for the next frame's pass.
  ImmediateGui::label("stray");
  runFrames(1);
  EXPECT_TRUE(pass().empty());
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "call it from onGUI()"));
}

}  // namespace
