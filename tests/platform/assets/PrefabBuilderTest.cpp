/*
 * Builds object trees and scenes from JSON and checks the live objects and the log lines that
 * result. The fixture registers a probe component under a type string, so a tree can ask for it by
 * name. The probe copies one field from its JSON and, at awake, looks through the whole tree,
 * which exposes the build order. Cleanly built parts are kept when others are bad: a faulty
 * component is logged, while a tree that is no object gives nothing.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/PrefabBuilder.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "tests/support/GameTest.h"

using namespace platform;

namespace {

// Records what it saw at awake: the whole tree must exist by then.
struct Probe : Component {
  int order = 0;
  std::string seenChild;
  void setFields(const nlohmann::ordered_json& f) override { order = f.value("sortingOrder", 0); }
  void awake() override {
    // Climbs to the root and searches down from there, so the result is "Leaf" only if the other
    // branch is already linked when awake runs.
    GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    seenChild = root->findChild("Leaf") ? "Leaf" : "";
  }
};

class Prefabs : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ComponentRegistry::registerType<Probe>("TestProbe");
  }
};

TEST_F(Prefabs, TreeIsBuiltWithPlacementComponentsAndChildrenBeforeAwake) {
  // Of the three components only the first can be built; the unknown type and the entry without a
  // type must each leave a log line and not stop the rest.
  auto tree = nlohmann::ordered_json::parse(R"({
    "name": "Hero", "layer": 8, "tag": "Player",
    "transform": {"position": [1, 2, 0], "rotation": [0, 0, 90], "scale": [-1, 1, 1]},
    "components": [{"type": "TestProbe", "sortingOrder": 3}, {"type": "NoSuchType"}, {"no": "type"}],
    "children": [{"name": "Body", "active": false, "children": [{"name": "Leaf"}]}]
  })");
  auto hero = instantiateTree(tree);
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->layer(), 8);
  EXPECT_TRUE(hero->compareTag("Player"));
  EXPECT_EQ(hero->transform()->localPosition(), Vector3(1, 2, 0));
  EXPECT_NEAR(hero->transform()->localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(hero->transform()->localScale().x, -1);
  auto* probe = hero->getComponent<Probe>();
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->order, 3);
  EXPECT_EQ(probe->seenChild, "Leaf");
  GameObject* body = hero->findChild("Body");
  ASSERT_TRUE(body);
  EXPECT_FALSE(body->activeSelf());
  // Leaf is a grandchild under the inactive Body, so the search must go deeper than direct
  // children and through inactive ones.
  EXPECT_TRUE(hero->findChild("Leaf"));
  EXPECT_TRUE(logs.contains("NoSuchType"));
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "a component without a type"));
}

TEST_F(Prefabs, SceneAssetReplacesNonPersistentRoots) {
  auto keep = GameObject::create("Main");
  GameObject::dontDestroyOnLoad(keep.get());
  GameObject::create("Old");
  SceneAsset scene("Battle", "Assets/Game/scenes/Battle.scene",
                   nlohmann::ordered_json::parse(R"({"objects": [{"name": "Camera"}, {"name": "Map"}]})"));
  activateScene(scene);
  EXPECT_EQ(SceneManager::activeSceneName(), "Battle");
  EXPECT_TRUE(GameObject::find("Main"));
  EXPECT_FALSE(GameObject::find("Old"));
  EXPECT_TRUE(GameObject::find("Camera"));
  EXPECT_TRUE(GameObject::find("Map"));
}

TEST_F(Prefabs, NonObjectTreeIsRefused) {
  EXPECT_FALSE(instantiateTree(nlohmann::ordered_json::array()));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "not an object tree"));
}

}  // namespace
