// Fixture of the bullet view component tests: the shipped bullet views built from their assets (or
// small trees), frames run on the fixed clock, the battle's pause bit set and cleared by the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/compose/Compose.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/codec/Json.h"
#include "platform/files/Files.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

namespace view_test {

using Json = nlohmann::ordered_json;
constexpr float kDt = 1.0f / 60.0f;

class ViewTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    compose::registerComponentTypes();
    GameManager::pauseFlag = 0;
  }
  void TearDown() override {
    GameManager::pauseFlag = 0;
    GameTest::TearDown();
  }

  // The shipped view of bullet `id`, built and enabled.
  platform::GameObject* view(const std::string& id) {
    const auto path = testing_support::sourceDir() / fmt::format("assets/Game/bullet/bullet_{}.prefab", id);
    auto go = platform::instantiateTree(platform::codec::parseJson(platform::files::readFile(path)));
    EXPECT_TRUE(go) << id;
    return go.get();
  }
  platform::GameObject* tree(const std::string& json) { return platform::instantiateTree(Json::parse(json)).get(); }

  // Disabled and enabled again, as a pooled view at its next use.
  static void reuse(platform::GameObject* go) {
    go->setActive(false);
    go->setActive(true);
  }
  static platform::Transform* child(platform::GameObject* go, const std::string& path) {
    return go->transform()->find(path);
  }
  static bool colliderOn(platform::GameObject* go, const std::string& path = "") {
    auto* at = path.empty() ? go : child(go, path)->gameObject();
    auto* c = at->getComponent<platform::physics::Collider2D>();
    return c && c->isActiveAndEnabled();
  }
  static void pause(bool on) { GameManager::pauseFlag = on ? PauseFlag::zan_ting : 0; }
};

}  // namespace view_test
