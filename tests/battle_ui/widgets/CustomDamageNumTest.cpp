#include "battle_ui/widgets/CustomDamageNum.h"

#include <gtest/gtest.h>

#include "framework/ui/Director.h"
#include "platform/ui/GRoot.h"
#include "tests/support/GameTest.h"

namespace {

class DamageNumbers : public testing_support::GameTest {};

TEST_F(DamageNumbers, InitMakesOneContainerOnTheBottomLayerAtTheRootCentre) {
  CustomDamageNum::init();
  auto* layer = Director::getLayer(PANEL_LAYER::BOTTOM);
  auto* node = layer->getChild("Damage");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node, CustomDamageNum::centerNode.get());
  auto* root = platform::ui::GRoot::inst();
  EXPECT_FLOAT_EQ(node->x(), root->width() / 2);
  EXPECT_FLOAT_EQ(node->y(), root->height() / 2);

  int children = layer->numChildren();
  CustomDamageNum::init();
  EXPECT_EQ(layer->numChildren(), children);
  EXPECT_EQ(layer->getChild("Damage"), node);
}

}  // namespace
