// Layer masks by name, from the shipped layer file.
#include "battle/entity/PhyMask.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsLayers.h"
#include "platform/scene/Layers.h"
#include "tests/support/GameTest.h"

namespace {

class PhysicsLayers : public testing_support::GameTest {};

// Masks are looked up by layer name when asked for, so they depend on the layer file having been
// loaded.
TEST_F(PhysicsLayers, PhyMaskShopAndTrapObsAreThoseNamesBits) {
  // This has to run before the load below; with no names known the mask is 0.
  EXPECT_EQ(PhyMask::Shop(), 0) << "no layer file yet";
  std::ifstream in(testing_support::sourceDir() / "assets/Game/cfg/physics_layers.json");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_TRUE(platform::physics::PhysicsLayers::load(text.str()));
  EXPECT_EQ(PhyMask::Shop(), 1 << platform::Layers::nameToLayer("Shop"));
  EXPECT_EQ(PhyMask::TrapObs(), 1 << platform::Layers::nameToLayer("TrapObs"));
  EXPECT_NE(PhyMask::Shop(), PhyMask::TrapObs());
  // A bit count of 1 rules out both an empty mask and one that mixes several layers.
  for (int mask : {PhyMask::Ground(), PhyMask::Body(), PhyMask::Foot(), PhyMask::UI(), PhyMask::Tower(), PhyMask::Wall(),
                   PhyMask::Trap()})
    EXPECT_EQ(__builtin_popcount(static_cast<unsigned>(mask)), 1);
}

}  // namespace
