// The engine layer numbers by name: missing before the layer file, then the file's numbers, and
// the missing value again for a name a later file drops.
#include "framework/ui/LayerMaskValue.h"

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsLayers.h"
#include "platform/scene/Layers.h"
#include "tests/support/GameTest.h"

namespace {

class LayerMaskValues : public testing_support::GameTest {};

TEST_F(LayerMaskValues, AreTheLayerFilesNumbersAndMinusOneForAMissingName) {
  EXPECT_EQ(LayerMaskValue::MapObs(), -1) << "no layer file yet";
  EXPECT_EQ(LayerMaskValue::Hero(), -1);
  std::ifstream in(testing_support::sourceDir() / "assets/Game/cfg/physics_layers.json");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_TRUE(platform::physics::PhysicsLayers::load(text.str()));
  EXPECT_EQ(LayerMaskValue::UI(), platform::Layers::nameToLayer("UI"));
  EXPECT_EQ(LayerMaskValue::Hero(), platform::Layers::nameToLayer("Hero"));
  EXPECT_EQ(LayerMaskValue::MapObs(), platform::Layers::nameToLayer("MapObs"));
  EXPECT_GE(LayerMaskValue::MapObs(), 0);
  EXPECT_NE(LayerMaskValue::MapObs(), LayerMaskValue::Hero());
  std::array<std::string, platform::Layers::kCount> names;
  names[0] = "Default";
  names[5] = "UI";
  platform::Layers::setNames(names);
  EXPECT_EQ(LayerMaskValue::UI(), 5);
  EXPECT_EQ(LayerMaskValue::MapObs(), -1);
}

}  // namespace
