// The weapons with lasting bullets and moving views in a headless world with monsters: the saw
// ring, the dragons, the scripture ring, the blade and the lightning orb.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "combat/bullet/AreaBullets.h"
#include "combat/bullet/BeamBullets.h"
#include "combat/bullet/CirclingAndReturningBullets.h"
#include "combat/bullet/views/AreaViewComponents.h"
#include "combat/weapon/LastingWeapons.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "tests/battle/entity/BulletFixture.h"

namespace {

using bullet_test::kDt;
using entity_test::RecordingRole;
using entity_test::cachePrefab;

constexpr const char* kSawView = "Assets/Test/saw.prefab";
// The template paths are resolved by child name, so "ring/in" and "ring/out" have to match the
// names in the tree below. Both blades are trigger colliders on the bullet layer, and the body has
// no gravity to pull the ring off the role.
constexpr const char* kSawTree = R"({"name": "saw", "layer": "HeroBullet", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "BulletDianJuAnim", "insideTemplate": "ring/in", "outsideTemplate": "ring/out"}],
  "children": [{"name": "ring", "children": [
    {"name": "in", "layer": "HeroBullet", "components": [{"type": "CircleCollider2D", "isTrigger": true, "queryTrigger": true, "radius": 0.2}]},
    {"name": "out", "layer": "HeroBullet", "components": [{"type": "CircleCollider2D", "isTrigger": true, "queryTrigger": true, "radius": 0.2}]}]}]})";
constexpr const char* kOrbView = "Assets/Test/orb.prefab";
// light02 carries the tree's only ParticleSystem; the orb test asserts that the weapon has found
// its effect.
constexpr const char* kOrbTree = R"({"name": "orb", "components": [{"type": "SpriteRenderer"}],
  "children": [{"name": "light02", "components": [{"type": "ParticleSystem"}]}]})";
constexpr const char* kBladeView = "Assets/Test/blade.prefab";
constexpr const char* kBladeTree = R"({"name": "blade", "components": [{"type": "SpriteRenderer"}]})";

// Degrees counter-clockwise from straight up: {0, 1} gives 0, {-1, 0} gives 90 and {1, 0} gives
// -90.
float degFromUp(platform::Vector2 v) { return std::atan2(-v.x, v.y) * platform::kRad2Deg; }
// Signed difference modulo a full circle, so that a measured -90 and an expected 270 compare as 0.
float turn(float a, float b) { return std::remainder(a - b, 360.0f); }

// Hangs each weapon on a RecordingRole, whose shots counter shows whether a weapon reports its
// shot to its owner. Tests fire by calling shot() and advance the battle through frame().
class LastingWeapons : public bullet_test::BulletTest {
 protected:
  std::string cfg() const override {
    auto doc = platform::codec::parseJson(bullet_test::kCfg);
    auto bullet = [&](const char* id, int classId, float speed, float life, int count, nlohmann::ordered_json extra) {
      nlohmann::ordered_json r = {{"id", id},          {"classId", classId}, {"speed", speed}, {"lifeTime", life},
                                  {"lifeCount", count}, {"atk", 5},           {"bThrough", true}, {"prefab", bullet_test::kBall}};
      // The extra fields are written last, so a row can replace a default such as the prefab as
      // well as add columns. An empty extra leaves the defaults as they are.
      for (auto& [k, v] : extra.items()) r[k] = v;
      doc["bullet_db"][id] = r;
    };
    // The atkDeltaTime of 0.5 is the cycle after which a replaced ring has to be gone.
    bullet("sawb", 13, 3, 100, 999, {{"atkDeltaTime", 0.5}, {"param1", 1.2}, {"bStayOnRole", true}, {"prefab", kSawView}});
    // The wrong kind of bullet for both the saw and the orb. Its lifeCount of 3 is the value the
    // orb must leave untouched.
    bullet("plainb", 0, 0, 2, 3, {{"bStayOnRole", true}});
    bullet("drag", 12, 1, 100, 999, {{"param1", 2}, {"bOutScreen", true}});
    bullet("book", 4, 180, 10, 999, {{"param1", 1.2}, {"bStayOnRole", true}});
    // The blade's slash state is measured against this lifeTime of 0.4.
    bullet("slash", 0, 0, 0.4f, 999, {{"bStayOnRole", true}});
    bullet("ray", 21, 0, 2, 3, {});
    // Rows that do not keep their bullets on the role.
    bullet("freeslash", 0, 0, 0.4f, 999, {});
    bullet("freebook", 4, 180, 10, 999, {{"param1", 1.2}});
    bullet("freesaw", 13, 3, 100, 999, {{"atkDeltaTime", 0.5}, {"param1", 1.2}, {"prefab", kSawView}});
    // A role with a view prefab, for the tests that need a game object and a shot point to follow.
    doc["role_db"]["rv"] = {{"id", "rv"}, {"type", -1}, {"hp", 100}, {"prefab", "Assets/Test/role.prefab"}};
    auto weapon = [&](const char* id, int classId, const char* bulletId, int count, const char* prefab) {
      doc["weapon_db"][id] = {{"id", id},           {"classId", classId},  {"bulletId", bulletId},
                              {"bulletCount", count}, {"bulletMaxCount", 10}, {"shotDelta", 100},
                              {"shotDir", 0},       {"shotDeltaTime", 0.2}, {"active", true},
                              {"shootRage", 6},     {"prefab", prefab}};
    };
    weapon("saw", 20, "sawb", 3, "");
    weapon("sawbad", 20, "plainb", 3, "");
    weapon("dragon", 19, "drag", 2, "");
    weapon("bible", 7, "book", 4, "");
    weapon("blade", 21, "slash", 1, kBladeView);
    weapon("orb", 22, "ray", 3, kOrbView);
    weapon("orbbad", 22, "plainb", 3, kOrbView);
    weapon("freeblade", 21, "freeslash", 1, kBladeView);
    weapon("freebible", 7, "freebook", 4, "");
    weapon("freesaw", 20, "freesaw", 3, "");
    return platform::codec::dumpJson(doc);
  }
  void SetUp() override {
    BulletTest::SetUp();
    // The views are cached before the role is fetched and before any weapon is added, since those
    // may look them up while loading.
    cachePrefab(kSawView, kSawTree);
    cachePrefab(kOrbView, kOrbTree);
    cachePrefab(kBladeView, kBladeTree);
    cachePrefab("Assets/Test/role.prefab", entity_test::kRoleView);
    role = PoolManager::Inst().get<RecordingRole>("test", "r1");
    // The role comes from a pool, so its counter is set to zero here instead of being assumed to
    // start there.
    role->shots = 0;
  }

  template <class W>
  std::shared_ptr<W> weapon(const std::string& id) {
    auto w = std::dynamic_pointer_cast<W>(role->addWeapon(id));
    EXPECT_NE(w, nullptr) << id;
    // The long wait keeps the weapon from firing by itself, so each shot in a test is one the test
    // made. A null result is passed on for the caller to assert.
    if (w) w->leftShotTime = 1000;
    return w;
  }
  void frame(EntityWeapon& w, int frames = 1) {
    // The world runs first, then this one weapon, then the bullets. Weapons not passed in are not
    // updated.
    for (int i = 0; i < frames; ++i) {
      runFrames(1);
      GameManager::deltaTime = kDt;
      w.Update(kDt);
      gm->bulletList->DoForeach();
    }
  }
  // Leaves out bullets that are marked dead but still listed. The shared pointers keep a bullet
  // readable after it has died, which several tests depend on.
  std::vector<std::shared_ptr<EntityBullet>> alive(const std::string& id) const {
    std::vector<std::shared_ptr<EntityBullet>> out;
    for (auto& b : bulletsOf(id))
      if (!b->isDead) out.push_back(b);
    return out;
  }

  std::shared_ptr<RecordingRole> role;
};

// The ring count is what triggers a new ring: 3 makes one, 3 again makes none, 4 makes a second
// beside the first, and 4 again makes none. The first ring is not killed by the change but lives
// to the end of its cycle, so two rings overlap for a while.
TEST_F(LastingWeapons, ASawRingIsRemadeOnlyWhenItsCountChangesAndTheOldOneDiesAtItsNextCycle) {
  auto m = monster({1.2f, 0});
  step();
  auto w = weapon<WeaponDianJu>("saw");
  ASSERT_NE(w, nullptr);
  w->shot();
  auto rings = alive("sawb");
  ASSERT_EQ(rings.size(), 1u);
  auto first = std::dynamic_pointer_cast<BulletDianJu>(rings[0]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->dianjuAnim.get(), nullptr);
  EXPECT_EQ(first->dianjuAnim->curCount, 3);
  frame(*w, 10);
  w->shot();
  EXPECT_EQ(alive("sawb").size(), 1u) << "the count stays 3";
  w->shooterData->bulletCount = 4;
  w->shot();
  rings = alive("sawb");
  ASSERT_EQ(rings.size(), 2u);
  // Nothing is assumed about the order of the list; the new ring is whichever one is not the
  // first.
  auto second = std::dynamic_pointer_cast<BulletDianJu>(rings[0] == first ? rings[1] : rings[0]);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->dianjuAnim->curCount, 4);
  int gone = -1;
  for (int f = 0; f < 60 && gone < 0; ++f) {
    frame(*w);
    // The ring may already be back in its pool when the frame ends, so either flag counts as gone.
    if (first->isDead || first->flagInPool) gone = f;
  }
  ASSERT_GE(gone, 0) << "the old ring retires at its next cycle";
  // The change can fall anywhere in the 0.5 s cycle, so only an upper bound holds, with one frame
  // of slack.
  EXPECT_LE(static_cast<float>(gone) * kDt, 0.5f + kDt);
  EXPECT_FALSE(second->isDead);
  w->shot();
  frame(*w);
  EXPECT_EQ(alive("sawb").size(), 1u) << "no ring while the count stays 4";
  // The role is not told.
  EXPECT_EQ(role->shots, 0);
}

TEST_F(LastingWeapons, ASawFiringAPlainBulletIsNamedOnceAndMakesNoRing) {
  auto w = weapon<WeaponDianJu>("sawbad");
  ASSERT_NE(w, nullptr);
  logs.clear();
  w->shot();
  frame(*w, 2);
  // A shot with an unchanged count would not try to make a ring at all. Raising the count forces a
  // second attempt, and only then does a single log line prove that the message is given once.
  w->shooterData->bulletCount = 5;
  w->shot();
  frame(*w, 2);
  EXPECT_TRUE(alive("plainb").empty());
  EXPECT_EQ(logs.count("weapon [sawbad]: bullet [plainb] is not a saw ring"), 1);
  EXPECT_TRUE(role->stayBullets().empty());
}

// Each shot tops the set up to the current count: 2, still 2, then 3. An upgrade makes the next
// shot create a full set of 3 without ending the earlier ones, hence 6.
TEST_F(LastingWeapons, DragonsAreAddedAsTheCountGrowsAndAFullSetAfterAnUpgradeBesideTheOldOnes) {
  auto w = weapon<WeaponHuoLong>("dragon");
  ASSERT_NE(w, nullptr);
  w->shot();
  EXPECT_EQ(alive("drag").size(), 2u);
  w->shot();
  EXPECT_EQ(alive("drag").size(), 2u);
  w->shooterData->bulletCount = 3;
  w->shot();
  EXPECT_EQ(alive("drag").size(), 3u);
  for (auto& d : alive("drag")) EXPECT_NEAR(d->direction.magnitude(), 1, 1e-4f);
  w->onWeaponUp();
  w->shot();
  // Half a second for the old dragons to retire if they were going to, as a replaced saw ring
  // does.
  frame(*w, 30);
  EXPECT_EQ(alive("drag").size(), 6u) << "the earlier dragons live on";
  EXPECT_EQ(role->shots, 0);
}

// The places are read straight after the shot, before any frame, so the books must be spaced out
// at creation and not by their first update.
TEST_F(LastingWeapons, FourBiblesStandAtZeroNinetyOneEightyAndTwoSeventyFromTheFirstFrame) {
  auto w = weapon<WeaponShengJing>("bible");
  ASSERT_NE(w, nullptr);
  w->shot();
  auto books = alive("book");
  ASSERT_EQ(books.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    auto* book = dynamic_cast<BulletShengJing*>(books[i].get());
    ASSERT_NE(book, nullptr);
    const platform::Vector3 p = book->transform()->localPosition();
    EXPECT_NEAR(std::hypot(p.x, p.y), 1.2f, 1e-4f) << i;
    // Book 3 stands at 270 degrees but is measured as -90; turn() makes the two equal.
    EXPECT_NEAR(turn(degFromUp({p.x, p.y}), 90.0f * static_cast<float>(i)), 0, 1e-3f) << i;
  }
  EXPECT_EQ(role->stayBullets().size(), 4u);
  // Unlike the saw, the dragons, the blade and the orb, this weapon does report its shot to the
  // role.
  EXPECT_EQ(role->shots, 1);
  // A whole new ring at every shot.
  w->shot();
  EXPECT_EQ(alive("book").size(), 8u);
}

TEST_F(LastingWeapons, TheBladeIgnoresShotsWhileItLungesOrSlashesAndItsSlashLastsTheSlashBulletsLife) {
  auto m = monster({3, 0});
  step();
  auto w = weapon<WeaponDaoGuang>("blade");
  ASSERT_NE(w, nullptr);
  role->lookFacing = {1, 0};
  // One second for the blade to settle at its resting place, 0.8 behind the facing direction.
  frame(*w, 60);
  // At rest behind the role.
  EXPECT_NEAR(platform::Vector2::distance(w->position(), role->position() - platform::Vector2{0.8f, 0}), 0, 0.01f);
  w->shot();
  EXPECT_EQ(w->curState, WeaponDaoGuang::kLunge);
  EXPECT_NEAR(w->shotDir.x, 1, 1e-4f);
  const platform::Vector2 start = w->startPos;
  int lungeFrames = 0;
  // The shot is repeated in every frame of the lunge. If one were accepted, the start position
  // would be taken anew from a point further along. The limit of 100 frames stops the loop should
  // the state never change.
  while (w->curState == WeaponDaoGuang::kLunge && lungeFrames < 100) {
    w->shot();
    EXPECT_EQ(w->startPos, start) << "ignored while it lunges";
    frame(*w);
    ++lungeFrames;
  }
  // 0.25 s is 15 frames, give or take one.
  EXPECT_NEAR(static_cast<float>(lungeFrames) * kDt, 0.25f, kDt * 1.01f);
  ASSERT_EQ(w->curState, WeaponDaoGuang::kSlash);
  EXPECT_FALSE(w->gameObject->activeSelf()) << "hidden while it slashes";
  auto slashes = alive("slash");
  ASSERT_EQ(slashes.size(), 1u);
  auto slash = slashes[0];
  EXPECT_EQ(slash->direction, (platform::Vector2{1, 0}));
  int slashFrames = 0, slashDied = -1;
  // Shots go on during the slash as well, and an accepted one would show as a wrong length or a
  // wrong final state. At 0.4 s the slash should take 24 frames.
  while (w->curState == WeaponDaoGuang::kSlash && slashFrames < 100) {
    w->shot();
    frame(*w);
    ++slashFrames;
    if (slashDied < 0 && slash->isDead) slashDied = slashFrames;
  }
  EXPECT_EQ(w->curState, WeaponDaoGuang::kRest);
  EXPECT_TRUE(w->gameObject->activeSelf());
  ASSERT_GE(slashDied, 0);
  EXPECT_NEAR(static_cast<float>(slashFrames) * kDt, 0.4f, kDt * 1.01f);
  // The weapon and its bullet must end together, with at most one frame between them because they
  // are updated at different points of the frame.
  EXPECT_LE(std::abs(slashFrames - slashDied), 1);
  EXPECT_EQ(role->shots, 0);
}

TEST_F(LastingWeapons, TheOrbReleasesItsLinksHalfASecondOnWithTheirHitsAsChainAndFadesOutASecondAfterTheLast) {
  auto w = weapon<WeaponRaySuper>("orb");
  ASSERT_NE(w, nullptr);
  // As a role with a view hangs its weapons on itself.
  w->setParent(role.get());
  EXPECT_EQ(w->bornPosition(), (platform::Vector2{0, 1.5f}));
  EXPECT_FLOAT_EQ(w->viewAlpha(), 0);
  ASSERT_NE(w->effect.get(), nullptr);
  // It fades in on its first update, before any shot.
  frame(*w);
  EXPECT_TRUE(w->bShow);
  // With the frame before, 19 frames or about 0.32 s, by which time the fade-in must be complete.
  frame(*w, 18);
  EXPECT_FLOAT_EQ(w->viewAlpha(), 1);
  w->shot();
  std::vector<int> released;
  std::set<int> seen;
  int hidden = -1;
  // Counting from 1 makes f the number of frames run since the shot, so f times kDt is the elapsed
  // time: frame 30 for 0.5 s, 42 for 0.7 s and 54 for 0.9 s.
  for (int f = 1; f <= 180; ++f) {
    frame(*w);
    for (auto& b : bulletsOf("ray")) {
      if (!seen.insert(b->objectId).second) continue;
      released.push_back(f);
      auto* link = dynamic_cast<BulletRaySuper*>(b.get());
      ASSERT_NE(link, nullptr);
      EXPECT_EQ(link->bulletCount, 3) << "its chain count is its hits";
      EXPECT_EQ(b->bornPosition(), (platform::Vector2{0, 1.5f}));
    }
    if (hidden < 0 && !w->bShow) hidden = f;
  }
  ASSERT_EQ(released.size(), 3u);
  const float times[] = {0.5f, 0.7f, 0.9f};
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(static_cast<float>(released[i]) * kDt, times[i], kDt * 1.01f) << i;
  ASSERT_GE(hidden, 0);
  // Measured from the last release and not from the shot: released at frame 54, the orb should
  // hide near frame 114, well inside the 180 frames run.
  EXPECT_NEAR(static_cast<float>(hidden - released[2]) * kDt, 1, kDt * 1.01f);
  EXPECT_FLOAT_EQ(w->viewAlpha(), 0);
  EXPECT_EQ(role->shots, 0);
}

// The rows used here lack bStayOnRole, yet their bullets must still be parented to the shot point
// and listed among the role's stay bullets.
TEST_F(LastingWeapons, SlashesRingsAndSawsOfRowsNotOnTheRoleStillFollowTheShotPoint) {
  auto m = monster({4, 1});
  auto owner = PoolManager::Inst().get<EntityRole>("test", "rv");
  ASSERT_TRUE(owner->gameObject);
  owner->setPosition({1, 1});
  platform::Transform* point = owner->getShotPoint();
  ASSERT_NE(point, nullptr);
  step();
  auto inStayList = [&](const std::shared_ptr<EntityBullet>& b) {
    for (auto s : owner->stayBullets())
      if (s.inst() == b) return true;
    return false;
  };
  // Reads the point afresh at each call, so the same helper gives its new place after the role has
  // moved.
  auto pointAt = [&] { return platform::Vector2{point->position().x, point->position().y}; };
  auto blade = std::dynamic_pointer_cast<WeaponDaoGuang>(owner->addWeapon("freeblade"));
  auto bible = std::dynamic_pointer_cast<WeaponShengJing>(owner->addWeapon("freebible"));
  auto saw = std::dynamic_pointer_cast<WeaponDianJu>(owner->addWeapon("freesaw"));
  ASSERT_TRUE(blade && bible && saw);
  for (EntityWeapon* w : {static_cast<EntityWeapon*>(blade.get()), static_cast<EntityWeapon*>(bible.get()),
                          static_cast<EntityWeapon*>(saw.get())})
    w->leftShotTime = 1000;
  bible->shot();
  saw->shot();
  blade->shot();
  // Only the blade needs frames, to get through its 0.25 s lunge; the books and the saw exist from
  // the moment of their shots.
  for (int f = 0; f < 30 && blade->curState != WeaponDaoGuang::kSlash; ++f) frame(*blade);
  ASSERT_EQ(blade->curState, WeaponDaoGuang::kSlash);
  auto slashes = alive("freeslash");
  auto books = alive("freebook");
  auto saws = alive("freesaw");
  ASSERT_EQ(slashes.size(), 1u);
  ASSERT_EQ(books.size(), 4u);
  ASSERT_EQ(saws.size(), 1u);
  // The role walks off; what stands on its shot point goes with it.
  owner->setPosition({-2, 3});
  step();
  EXPECT_NEAR(platform::Vector2::distance(slashes[0]->position(), pointAt()), 0, 1e-4f);
  EXPECT_NEAR(platform::Vector2::distance(saws[0]->position(), pointAt()), 0, 1e-4f);
  for (auto& b : books) EXPECT_NEAR(platform::Vector2::distance(b->position(), pointAt()), 1.2f, 1e-3f);
  for (auto& b : {slashes[0], saws[0], books[0], books[3]}) {
    EXPECT_TRUE(inStayList(b)) << b->bulletId;
    EXPECT_EQ(b->transform()->parent(), point) << b->bulletId;
  }
}

TEST_F(LastingWeapons, AnOrbsLinkOfARowNotOnTheRoleIsBornAtTheOrbAboveTheRole) {
  auto owner = PoolManager::Inst().get<EntityRole>("test", "rv");
  ASSERT_TRUE(owner->gameObject);
  owner->setPosition({4, -2});
  auto w = std::dynamic_pointer_cast<WeaponRaySuper>(owner->addWeapon("orb"));
  ASSERT_NE(w, nullptr);
  w->leftShotTime = 1000;
  // The orb hangs 1.5 above its role: -2 + 1.5 = -0.5.
  EXPECT_NEAR(platform::Vector2::distance(w->position(), {4, -0.5f}), 0, 1e-4f);
  w->shot();
  std::shared_ptr<EntityBullet> first;
  // 40 frames cover the half second before the first link. The loop stops in the frame the link
  // appears, so its position is still that of its birth.
  for (int f = 0; f < 40 && !first; ++f) {
    frame(*w);
    if (!bulletsOf("ray").empty()) first = bulletsOf("ray")[0];
  }
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(platform::Vector2::distance(first->position(), {4, -0.5f}), 0, 1e-4f);
}

TEST_F(LastingWeapons, AnOrbFiringPlainBulletsIsNamedOnceAndTheyKeepTheirOwnHits) {
  auto w = weapon<WeaponRaySuper>("orbbad");
  ASSERT_NE(w, nullptr);
  logs.clear();
  w->shot();
  std::set<int> seen;
  // 70 frames run past the last release at 0.9 s, frame 54, so all three bullets are seen.
  for (int f = 0; f < 70; ++f) {
    frame(*w);
    for (auto& b : bulletsOf("plainb"))
      if (seen.insert(b->objectId).second) {
        // Checked at first sight: 3 is the lifeCount of the bullet's own row.
        EXPECT_EQ(b->curLifeCount, 3);
      }
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(logs.count("weapon [orbbad]: bullet [plainb] is not a chain lightning link"), 1);
}

}  // namespace
