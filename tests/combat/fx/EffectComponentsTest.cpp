// The view components of the combat content, built from prefab trees and run by frames.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "app/compose/Compose.h"
#include "combat/fx/EffectComponents.h"
#include "platform/assets/Asset.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

namespace {

using Json = nlohmann::ordered_json;

// Builds the effect components from JSON trees and checks the geometry they write: which side of a
// role shows, where a line or a follower sits, how far a slash reaches. Object paths in the trees,
// such as "front" or "pic", are resolved into references while the tree is built, so tests assert
// on those references first. Some results are there straight after building or after a direct
// call, others only after runFrames has let the component update. Expected values are worked out
// by hand from simple inputs such as a 3-4-5 triangle.
class EffectComponents : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    compose::registerComponentTypes();
  }
  // Makes a sprite in memory that covers its whole texture, so its size in pixels is known without
  // loading a file.
  static std::shared_ptr<platform::Sprite> sprite(const std::string& name, float w, float h) {
    auto tex = std::make_shared<platform::Texture2D>(name, static_cast<int>(w), static_cast<int>(h));
    return std::make_shared<platform::Sprite>(name, "", tex, platform::Rect{0, 0, w, h});
  }
  // Maps an angle reported in 0 to 360 onto -180 to 180, so that 330 compares as -30.
  static float zAngle(const platform::Transform& t) {
    float z = t.localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

TEST_F(EffectComponents, EachNameBuildsFromAPrefab) {
  const char* names[] = {"FollowTarget", "GShake", "PsPlayer", "RoleAnimPlayer",
                         "SpriteLineTool", "SpriteSwitcher", "DaoGuang", "DianJu"};
  for (const char* name : names) {
    Json tree = {{"name", name}, {"components", Json::array({{{"type", name}}})}};
    auto go = platform::instantiateTree(tree);
    ASSERT_TRUE(go) << name;
    EXPECT_EQ(go->getComponents<platform::Component>().size(), 2u) << name;  // with its transform
    // Destroyed at once, so objects do not pile up while the remaining names are built.
    platform::destroyImmediate(go.get());
  }
}

TEST_F(EffectComponents, SwitcherIgnoresAnIndexPastItsSprites) {
  auto go = platform::instantiateTree(Json::parse(R"({"name": "s", "children": [{"name": "pic",
      "components": [{"type": "SpriteRenderer"}]}], "components": [{"type": "SpriteSwitcher"}]})"));
  auto* sw = go->getComponent<SpriteSwitcher>();
  // The tree names no renderer for the switcher, so it has to find the one on its child by itself.
  ASSERT_TRUE(sw->render);
  sw->sprites = {sprite("a", 4, 4), sprite("b", 4, 4)};
  sw->setIndex(1);
  EXPECT_EQ(sw->render->sprite(), sw->sprites[1]);
  // With two sprites, 2 is the first index past the end and -1 is below the start. Both must leave
  // the index and the picture as they were.
  for (int bad : {2, -1}) {
    sw->setIndex(bad);
    EXPECT_EQ(sw->spriteIndex, 1);
    EXPECT_EQ(sw->render->sprite(), sw->sprites[1]);
  }
}

TEST_F(EffectComponents, RoleViewPicksItsSideTurnsTheGunAndMirrors) {
  // Both sides have the same children at the same offsets, so the two checks differ only by
  // direction. The gun and ShotPoint sit at different places, which makes it visible which of them
  // the shot point follows.
  auto side = [](const char* name) {
    return Json{{"name", name},
                {"components", Json::array({{{"type", "Animator"}}})},
                {"children", Json::array({{{"name", "gun"}, {"transform", {{"position", {0.2, 0.1, 0}}}}}, {{"name", "ShotPoint"}, {"transform", {{"position", {0.5, 0, 0}}}}}})}};
  };
  Json tree = {{"name", "role"},
               {"components", Json::array({{{"type", "RoleAnimPlayer"}, {"front", "front"}, {"back", "back"}, {"shotPoint", "shot"}}})},
               {"children", Json::array({side("front"), side("back"), {{"name", "shot"}}})}};
  auto go = platform::instantiateTree(tree);
  auto* p = go->getComponent<RoleAnimPlayer>();
  ASSERT_TRUE(p->front && p->back && p->frontGun && p->backPoint);
  EXPECT_TRUE(p->front->gameObject()->activeSelf());
  EXPECT_FALSE(p->back->gameObject()->activeSelf());
  // The state is given while the front is showing; the back animator has to hold it too once its
  // side appears.
  p->play(3);
  // A direction of -30 shows the back, mirrored by a negative x scale, with the gun at 60. Further
  // down, 120 shows the front unmirrored with the gun at -30.
  p->updateDirection(-30);
  EXPECT_FALSE(p->isFront);
  EXPECT_TRUE(p->back->gameObject()->activeSelf());
  EXPECT_FALSE(p->front->gameObject()->activeSelf());
  EXPECT_EQ(p->backAnim->getInteger("state"), 3);
  EXPECT_NEAR(zAngle(*p->backGun), 60, 1e-3f);
  EXPECT_LT(p->backAnim->transform()->localScale().x, 0);
  // The shot point is already on the back's point here, with no frame run since updateDirection().
  EXPECT_NEAR(p->shotPoint->position().x, p->backPoint->position().x, 1e-5f);
  p->updateDirection(120);
  EXPECT_TRUE(p->isFront);
  EXPECT_NEAR(zAngle(*p->frontGun), -30, 1e-3f);
  EXPECT_GT(p->frontAnim->transform()->localScale().x, 0);
  runFrames(1);
  // Facing front, the shot point ends on the gun itself, at (0.2, 0.1) in its side, and not on the
  // ShotPoint child at (0.5, 0).
  EXPECT_NEAR(platform::Vector3::distance(p->shotPoint->position(), p->frontGun->position()), 0, 1e-5f);
}

TEST_F(EffectComponents, LineSpansToItsTargetAndKeepsItsSizeAtZeroScale) {
  auto go = platform::instantiateTree(Json::parse(R"({"name": "line",
      "components": [{"type": "SpriteLineTool", "tranRender": "pic", "target": "end", "originSize": [1, 0.3]}],
      "children": [{"name": "pic", "components": [{"type": "SpriteRenderer", "drawMode": "Sliced"}]},
                   {"name": "end", "transform": {"position": [3, 4, 0]}}]})"));
  auto* line = go->getComponent<SpriteLineTool>();
  ASSERT_TRUE(line->render && line->target);
  // The target at (3, 4) is 5 away and the line is 0.02 longer than that; its height comes from
  // originSize.
  EXPECT_NEAR(line->render->size().x, 5.02f, 1e-5f);
  EXPECT_NEAR(line->render->size().y, 0.3f, 1e-6f);
  const auto centre = line->tranRender->localPosition();
  EXPECT_NEAR(centre.x, 1.5f, 1e-5f);
  EXPECT_NEAR(centre.y, 2, 1e-5f);
  // The right axis points along the line, so its y is 4 / 5 = 0.8.
  EXPECT_NEAR(line->tranRender->right().y, 0.8f, 1e-5f);
  line->tranRender->setLocalScale({0, 1, 1});
  // The target is now 10 away. With an x scale of 0 the update must leave the old width instead of
  // computing a new one.
  line->target->setLocalPosition({6, 8, 0});
  runFrames(1);
  EXPECT_NEAR(line->render->size().x, 5.02f, 1e-5f);
}

TEST_F(EffectComponents, LineWithoutASizeTakesTheSpritesPixelsOverAHundred) {
  auto go2 = platform::instantiateTree(Json::parse(R"({"name": "l2",
      "components": [{"type": "SpriteLineTool", "tranRender": "pic"}],
      "children": [{"name": "pic", "components": [{"type": "SpriteRenderer"}]}]})"));
  auto* l2 = go2->getComponent<SpriteLineTool>();
  l2->render->setSprite(sprite("beam", 200, 40));
  // Called by hand because the sprite arrives after the tree was built. The size then follows from
  // it: 200 / 100 = 2 and 40 / 100 = 0.4.
  l2->awake();
  EXPECT_NEAR(l2->originSize.x, 2, 1e-6f);
  EXPECT_NEAR(l2->originSize.y, 0.4f, 1e-6f);
}

TEST_F(EffectComponents, FollowerSitsBelowItsTarget) {
  auto go = platform::instantiateTree(Json::parse(R"({"name": "f", "children": [{"name": "t", "transform": {"position": [2, 3, 0]}}],
      "components": [{"type": "FollowTarget", "target": "t", "offset": [5, 5, 0]}]})"));
  auto* f = go->getComponent<FollowTarget>();
  // The target starts as a child of the follower and would move along with it, so it is detached
  // first and keeps its world position (2, 3).
  f->target->setParent(nullptr, true);
  runFrames(1);
  EXPECT_NEAR(go->transform()->position().x, 2, 1e-5f);
  // The follower ends 1.1 below the target's 3, and the offset of (5, 5) given in the tree does
  // not enter the result.
  EXPECT_NEAR(go->transform()->position().y, 1.9f, 1e-5f);
}

TEST_F(EffectComponents, SlashReachesTwiceItsDirectionThenEndsItsTurnAtMinus110) {
  auto go = platform::instantiateTree(Json::parse(R"({"name": "slash", "active": false,
      "components": [{"type": "DaoGuang", "node": "node", "trail": "node", "direct": [0, 1, 0]}],
      "children": [{"name": "node", "components": [{"type": "TrailRenderer"}]}]})"));
  // The tree is built inactive, so the slash begins here, with its references already set.
  go->setActive(true);
  auto* d = go->getComponent<DaoGuang>();
  ASSERT_TRUE(d->node);
  EXPECT_NEAR(d->angle(), 50, 1e-4f);
  EXPECT_NEAR(d->node->localPosition().magnitude(), DaoGuang::kEdgeDistance, 1e-5f);
  // 0.0383 s is between the frames at 1/60 s: run to the first frame past it.
  platform::Vector3 at;
  float reached = 0;
  // Stops at the first frame that finds the node at twice the direction, y = 2. 0.0383 s is 2.3
  // frames, so that has to be the third, at 0.05 s.
  for (int i = 0; i < 10 && reached == 0; ++i) {
    runFrames(1);
    at = d->node->localPosition();
    if (std::fabs(at.y - 2) < 1e-4f) reached = static_cast<float>(i + 1) / 60;
  }
  EXPECT_NEAR(at.x, 0, 1e-4f);
  EXPECT_NEAR(at.y, 2, 1e-4f);
  EXPECT_NEAR(reached, 3.0f / 60, 1e-5f);
  runFrames(30);
  EXPECT_NEAR(d->angle(), -110, 1e-3f);
  const auto end = d->node->localPosition();
  // Turning the up vector by -50 degrees gives (-sin, cos) = (0.766, 0.643), so the node ends up
  // and to the right, at kEdgeDistance from the centre.
  const float r = -50 * 0.017453292f;
  EXPECT_NEAR(end.x, -std::sin(r) * DaoGuang::kEdgeDistance, 1e-4f);
  EXPECT_NEAR(end.y, std::cos(r) * DaoGuang::kEdgeDistance, 1e-4f);
}

}  // namespace
