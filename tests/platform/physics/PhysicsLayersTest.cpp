// The layer file: what the shipped one says, what a faulty one is refused for, and prefabs that
// name their layer.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/PrefabBuilder.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Each test starts with the shipped layer file already loaded by the base fixture, so layer names,
// numbers and the collision matrix read here are the live settings. The first test checks those
// settings, the second feeds the parser short faulty texts, and the last two follow a layer onto
// prefab objects and onto shapes that are already touching. This class hides the loader of the
// same name, which is why the loader is called by its full namespace path.
class PhysicsLayers : public PhysicsTest {};

TEST_F(PhysicsLayers, TheShippedMatrixIsSymmetricAndHasTheBattlePairs) {
  const auto& m = Physics2D::collisionMatrix();
  // Row a keeps one bit for each layer b, so both orders of a pair must agree. The table below
  // asks for each pair in one order and relies on this.
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) EXPECT_EQ((m[a] >> b) & 1u, (m[b] >> a) & 1u) << a << " " << b;
  struct Pair {
    const char* a;
    const char* b;
    bool meet;
  };
  const Pair pairs[] = {
      {"Hero", "Monster", true},          {"Monster", "Monster", true},    {"Hero", "Wall", true},
      {"Monster", "Wall", true},          {"HeroBullet", "Monster", true}, {"MonsterBullet", "Hero", true},
      {"Default", "Hero", true},          {"HeroBullet", "HeroBullet", false}, {"HeroBullet", "MonsterBullet", false},
      {"HeroBullet", "Hero", false},      {"MonsterBullet", "Monster", false}, {"HeroBullet", "Wall", false},
      {"MonsterBullet", "Wall", false},   {"Shop", "Hero", false},         {"TrapObs", "Monster", true},
      {"Trap", "Monster", true},          {"Hero", "Hero", false},
  };
  // The query answers whether a pair is ignored, so it is negated to compare with meet.
  for (const auto& p : pairs)
    EXPECT_EQ(!Physics2D::getIgnoreLayerCollision(layer(p.a), layer(p.b)), p.meet) << p.a << " / " << p.b;
  for (const char* name : {"Ground", "Body", "Foot", "UI", "Tower", "Wall", "Shop", "Trap", "TrapObs", "Default",
                           "Hero", "Monster", "HeroBullet", "MonsterBullet"})
    EXPECT_GE(layer(name), 0) << name;
}

TEST_F(PhysicsLayers, AFaultyLayerFileIsRefusedWithItsFaultsNamed) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // Each text breaks one rule, and the expected fault quotes the offending entry: "Ghost" is
  // missing from layers, so pair 0 of collide is blamed.
  const Case cases[] = {
      {R"({"layers": {"Default": 0, "Hero": 9}, "collide": [["Hero", "Ghost"]]})", R"(collide [0]: "Ghost" is not a layer)"},
      {R"({"layers": {"Default": 0, "Hero": 0}, "collide": []})", R"(layer 0 is named twice: "Default" and "Hero")"},
      {R"({"layers": {"Default": 40}, "collide": []})", R"(layer "Default": 40 is not a layer number 0..31)"},
      {R"({"layers": {"Default": 0}, "collide": [["Default"]]})", "collide [0]: not a pair of layer names"},
      {R"({"layers": {"Default": 0}})", R"("collide" must be a list of layer name pairs)"},
      {"[1, 2", "not a JSON object"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> faults;
    EXPECT_FALSE(platform::physics::PhysicsLayers::parse(c.text, faults)) << c.text;
    // The whole message must match, but the list may hold other faults beside it.
    EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end()) << c.text;
  }
  // A refused file leaves the settings as they were.
  EXPECT_FALSE(platform::physics::PhysicsLayers::load(cases[0].text));
  // The refused text has no Monster and puts Hero at 9, so finding Monster still at 17 shows that
  // the shipped names were kept.
  EXPECT_EQ(layer("Monster"), 17);
}

TEST_F(PhysicsLayers, APrefabLayerMayBeAName) {
  // One tree covers three forms of the field: a known name, a plain number and an unknown name.
  auto go = platform::instantiateTree(nlohmann::ordered_json::parse(
      R"({"name": "m", "layer": "Monster", "children": [{"name": "c", "layer": 18}, {"name": "x", "layer": "Nope"}]})"));
  ASSERT_TRUE(go);
  EXPECT_EQ(go->layer(), layer("Monster"));
  EXPECT_EQ(go->findChild("c")->layer(), 18);
  EXPECT_EQ(go->findChild("x")->layer(), 0) << "an unknown name keeps the default layer";
}

TEST_F(PhysicsLayers, ChangingAnObjectsLayerReachesItsShapes) {
  // Only m is recorded, so the log holds its side of each contact alone. Both objects stay at the
  // origin, which leaves the layer as the only thing that changes between the two steps.
  ball("m", "Monster", {0, 0}, 0.5f, false, true);
  GameObject* b = ball("b", "Hero", {0, 0}, 0.2f, true);
  b->setLayer(layer("HeroBullet"));  // as a bullet's view is put on its side's layer
  runFrames(1);
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"m trigger enter b"}));
  // Monster meets HeroBullet but not MonsterBullet, so the overlap ends with an exit although
  // nothing moved.
  b->setLayer(layer("MonsterBullet"));
  runFrames(1);
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"m trigger exit b"}));
}

}  // namespace
}  // namespace physics_test
