// The entity base: object ids through the pool, views, drawing order, placement and the links from
// view objects back to their entities.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/entity/Behaviours.h"
#include "battle/entity/EntityBase.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/core/ReuseInst.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "tests/battle/entity/EntityFixture.h"

namespace {

using entity_test::cachePrefab;

// Makes two things visible: how often the state machine steps and how often OnEntityLoaded is
// called. The state is queued in the constructor, so the machine has something to run from the
// first update that reaches it.
class CountingEntity : public EntityBase {
 public:
  int loaded = 0;
  int steps = 0;
  CountingEntity() {
    fsm.registerState("run", nullptr, [this](float) { ++steps; });
    fsm.setNextState("run");
  }
  void OnEntityLoaded() override { ++loaded; }
};

class EntityLifecycle : public entity_test::EntityTest {};

// Object ids grow with each use and are -1 while the entity lies in the pool. The pool hands back
// the same object, so a pointer alone cannot tell one life from the next; a ReuseInst made in an
// earlier life reads null even after the object is in use again.
TEST_F(EntityLifecycle, IdsAreNewAtEveryUseAndOldHandlesReadNull) {
  auto& pools = PoolManager::Inst();
  auto a = pools.get<CountingEntity>("test", "x");
  auto b = pools.get<CountingEntity>("test", "x");
  EXPECT_EQ(b->objectId, a->objectId + 1);
  ReuseInst<CountingEntity> handle(a);
  EXPECT_EQ(handle.inst(), a);
  const int old = a->objectId;
  pools.put(a);
  EXPECT_EQ(a->objectId, -1);
  EXPECT_TRUE(a->isDead);
  EXPECT_EQ(handle.inst(), nullptr);
  auto again = pools.get<CountingEntity>("test", "x");
  // The handle check below means something only if the very same object came back, hence the
  // assertion.
  ASSERT_EQ(again, a);
  EXPECT_GT(again->objectId, old);
  EXPECT_FALSE(again->isDead);
  EXPECT_EQ(handle.inst(), nullptr) << "a handle from an earlier life";
}

// Loading with an empty path marks the entity as loaded without making a game object, and
// OnEntityLoaded is not called. Updates before that are ignored, so the machine has stepped twice
// after three updates.
TEST_F(EntityLifecycle, AnEmptyViewPathLoadsWithoutAViewAndTheMachineSteps) {
  auto e = PoolManager::Inst().get<CountingEntity>("test", "x");
  e->Update(0.1f);
  EXPECT_EQ(e->steps, 0) << "nothing before it is loaded";
  e->LoadView("");
  EXPECT_TRUE(e->bLoaded);
  EXPECT_EQ(e->gameObject.get(), nullptr);
  EXPECT_EQ(e->loaded, 0);
  e->Update(0.1f);
  e->Update(0.1f);
  EXPECT_EQ(e->steps, 2);
}

// The order is -100 times y, so lower entities are drawn over higher ones.
TEST_F(EntityLifecycle, TheDrawingOrderFollowsHeightWithHalvesToEven) {
  cachePrefab("Assets/Test/e.prefab", R"({"name": "e", "components": [{"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer"}]})");
  auto e = PoolManager::Inst().get<CountingEntity>("test", "x");
  e->LoadView("Assets/Test/e.prefab");
  ASSERT_NE(e->animPlayer.get(), nullptr);
  auto* r = e->animPlayer->render.get();
  ASSERT_NE(r, nullptr);
  // 1.234 gives -123.4 and so -123. The other two are exact ties, as eighths have exact float
  // values: -12.5 goes to -12 and 37.5 to 38, both to the even neighbour. Rounding halves away
  // from zero would give -13 for the first of them.
  for (auto [y, order] : {std::pair{1.234f, -123}, std::pair{0.125f, -12}, std::pair{-0.375f, 38}}) {
    e->setBornPosition({0, y});
    e->Update(0);
    EXPECT_EQ(r->sortingOrder(), order) << y;
  }
}

// Each axis of the offset is a whole number of 0.02 steps, from -10 to 10 at the widest. Over 6000
// values at least one must reach 0.2 in size, which shows that the range includes an end.
TEST_F(EntityLifecycle, DropsLieWithinAFifthInStepsOfTwoHundredths) {
  auto e = PoolManager::Inst().get<CountingEntity>("test", "x");
  e->setBornPosition({3, -2});
  bool sawEdge = false;
  for (int i = 0; i < 3000; ++i) {
    const platform::Vector2 d = e->getDropPosition() - platform::Vector2{3, -2};
    for (float v : {d.x, d.y}) {
      EXPECT_LE(std::fabs(v), 0.2f + 1e-5f);
      const float steps = v / 0.02f;
      EXPECT_NEAR(steps, std::round(steps), 1e-3f);
      sawEdge |= std::fabs(std::fabs(v) - 0.2f) < 1e-5f;
    }
  }
  EXPECT_TRUE(sawEdge);
}

// Attaching and detaching treat the position differently. Attaching keeps the local placement, so
// (1, 2) under a parent at (5, 5) lands at (6, 7). Detaching keeps the world place, so with the
// parent moved to (10, 0) the entity stays at (11, 2).
TEST_F(EntityLifecycle, AParentSetAndClearedKeepsTheWorldPlace) {
  auto owner = role("t1", {5, 5});
  cachePrefab("Assets/Test/e.prefab", R"({"name": "e"})");
  auto e = PoolManager::Inst().get<CountingEntity>("test", "x");
  e->setBornPosition({1, 2});
  e->LoadView("Assets/Test/e.prefab");
  e->setParent(owner.get());
  EXPECT_EQ(e->parent(), owner.get());
  EXPECT_EQ(e->transform()->parent(), owner->transform());
  EXPECT_EQ(e->position(), (platform::Vector2{6, 7})) << "the local placement is kept";
  owner->setPosition({10, 0});
  e->setParent(nullptr);
  EXPECT_EQ(e->transform()->parent(), nullptr);
  EXPECT_EQ(e->position(), (platform::Vector2{11, 2}));
}

// The entity is disposed while its prefab is still loading, and the late arrival must not build a
// view for it.
TEST_F(EntityLifecycle, AViewArrivingAfterDisposeMakesNothing) {
  auto e = PoolManager::Inst().get<CountingEntity>("test", "x");
  e->LoadView("Assets/Game/res/prefab/Tile.prefab");  // not cached: a load starts
  const int objects = platform::SceneManager::objectCount();
  e->dispose();
  runFrames(30);
  // This proves that the load did finish within the frames run; otherwise the unchanged object
  // count would say nothing about a late arrival.
  EXPECT_TRUE(ResLoader::isCached<platform::PrefabAsset>("Assets/Game/res/prefab/Tile.prefab"));
  EXPECT_EQ(platform::SceneManager::objectCount(), objects);
  EXPECT_EQ(e->loaded, 0);
  EXPECT_EQ(e->gameObject.get(), nullptr);
}

// The search for the animator starts at the root and passes over inactive objects. The frame rate,
// scale and colour the entity remembers come from the object found, here the second child.
TEST_F(EntityLifecycle, TheFirstActiveAnimatorRootFirstIsTheEntitysAndTheViewLinksBack) {
  cachePrefab("Assets/Test/e.prefab", R"({"name": "e", "children": [
      {"name": "off", "active": false, "components": [{"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer", "fps": 5}]},
      {"name": "on", "transform": {"scale": [2, 3, 1]},
       "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 1]}, {"type": "SpriteSheetPlayer", "fps": 8}]}]})");
  auto e = PoolManager::Inst().get<CountingEntity>("test", "x");
  // Set before a view exists, so the entity has to remember it and apply it once the renderer is
  // bound.
  e->setVisible(false);
  e->LoadView("Assets/Test/e.prefab");
  EXPECT_EQ(e->loaded, 1);
  ASSERT_NE(e->animPlayer.get(), nullptr);
  EXPECT_EQ(e->animPlayer->gameObject()->name(), "on");
  EXPECT_EQ(e->originFPS, 8);
  EXPECT_EQ(e->viewScale, (platform::Vector2{2, 3}));
  EXPECT_EQ(e->originColor, (platform::Color{1, 0, 0, 1}));
  EXPECT_FALSE(e->animPlayer->render->enabled()) << "visibility applies on binding";
  EXPECT_EQ(BehaviourScript::findEntity(e->gameObject.get()), e);

  cachePrefab("Assets/Test/root.prefab", R"({"name": "r", "components": [{"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer", "fps": 3}],
      "children": [{"name": "c", "components": [{"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer", "fps": 4}]}]})");
  auto r = PoolManager::Inst().get<CountingEntity>("test", "y");
  r->LoadView("Assets/Test/root.prefab");
  EXPECT_EQ(r->originFPS, 3) << "the root before its children";
}

// The collider sits two levels below the root, and the objects in between carry no link of their
// own. findEntity has to climb from the collider to the root to reach the entity.
TEST_F(EntityLifecycle, ATriggerOnAChildColliderFindsTheEntityOfTheNearestLinkAbove) {
  cachePrefab("Assets/Test/body.prefab", R"({"name": "body", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
      "children": [{"name": "part", "children": [{"name": "hit", "components": [{"type": "CircleCollider2D", "radius": 0.5}]}]}]})");
  auto e = PoolManager::Inst().get<CountingEntity>("test", "x");
  e->LoadView("Assets/Test/body.prefab");

  auto probe = platform::GameObject::create("probe");
  probe->setLayer(platform::Layers::nameToLayer("Hero"));  // the layer file lets Hero meet Default
  // Without gravity the probe stays where it overlaps the body while the frames run.
  probe->addComponent<platform::physics::Rigidbody2D>()->setGravityScale(0);
  probe->addComponent<platform::physics::CircleCollider2D>()->setIsTrigger(true);
  std::vector<std::shared_ptr<EntityBase>> found;
  probe->addComponent<BehaviourTrigger>()->setTriggerCallback(
      [&](platform::physics::Collider2D* other) { found.push_back(BehaviourScript::findEntity(other)); }, nullptr);
  runFrames(2);
  // Two frames of overlap give one callback, as it fires on entering and not while staying.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], e);
}

// A relay may receive engine events before anyone has set its callback, and must then do nothing.
// The calls with null also show that the argument is not touched in that case.
TEST_F(EntityLifecycle, RelaysIgnoreEventsBeforeTheirCallbacksAreSet) {
  auto go = platform::GameObject::create("relays");
  auto* trigger = go->addComponent<BehaviourTrigger>().get();
  auto* visible = go->addComponent<BehaviourVisible>().get();
  auto* physics = go->addComponent<PhysicsTrigger>().get();
  trigger->onTriggerEnter2D(nullptr);
  visible->onBecameVisible();
  physics->onTriggerStay(nullptr);
  std::vector<bool> seen;
  visible->setTriggerCallback([&](bool v) { seen.push_back(v); });
  visible->onBecameVisible();
  visible->onBecameInvisible();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// One entity is put in each of the monster, bullet and drop lists, and destroy() returns them to
// their pools.
TEST_F(EntityLifecycle, TheTeardownPutsEveryListedEntityBackInItsPool) {
  auto m = monster({1, 1});
  auto& pools = PoolManager::Inst();
  auto b = pools.get<entity_test::RecordingBullet>(PoolId::Bullet, "b1");
  gm->bulletList->Add(b);
  auto d = pools.get<EntityDropItem>(PoolId::DropItem, "d");
  gm->dropItemList->Add(d);
  // Set by hand so that the return to 0 below can be seen.
  GameManager::totalMonsterCount = 1;
  GameManager::destroy();
  EXPECT_TRUE(m->flagInPool);
  EXPECT_TRUE(b->flagInPool);
  EXPECT_TRUE(d->flagInPool);
  EXPECT_EQ(GameManager::totalMonsterCount, 0);
  EXPECT_EQ(pools.findStack(PoolId::Monster, "m1")->length(), 1);
}

}  // namespace
