// Pickups on the battle map: waiting, flying to the hero (or the shop tower), what each kind grants
// on arrival, the gem sound; the breakable crate and its loot.
#include <gtest/gtest.h>

#include <any>
#include <functional>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/GameMap.h"
#include "combat/loot/EntityFire.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/IEventListener.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "platform/assets/Asset.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Frame.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/inventory/mItem.h"
#include "tests/support/BattleRunFixture.h"

namespace {

using platform::Json;
using platform::Vector2;
using State = EntityDropItem::ExpState;

// Runs pickups and crates inside a started battle and checks their states, their speed and what
// they grant. A test calls start() first, as it creates the battle and fills gm and hero; drop()
// and place() then put entities at an offset from the hero, and runFrames or runSeconds lets the
// battle update them. Screens, shop and arrows are watched through replaced seam functions and a
// listener that reports itself valid, so events keep reaching it. Experience, coins and sound
// times are static or shared, so tests reset them or compare with a value read beforehand.
struct Listener : IEventListener {
  bool isListenerValid() override { return true; }
};

// Holds raw pointers into the running battle, which start() sets. Nothing here owns them, so they
// are of use only while that battle lives.
class DropItems : public testing_support::BattleRunTest {
 protected:
  // Map "1" without waves, map items or crates, then `edit`; every drop view in the cache, as a
  // battle that already made one of each has them.
  void start(const std::function<void(Json&)>& edit = nullptr) {
    // The quiet defaults are written first and the test's own edit last, so an edit can override
    // them.
    startBattle(battleConfig([&](Json& d) {
      holdWaves(d);
      d["map_drop_item_db"] = Json::object();
      d["map_db"]["1"]["fireRate"] = 0;
      if (edit) edit(d);
    }));
    // Read only after startBattle(), which brings the battle and its hero into being.
    gm = GameManager::Inst;
    hero = gm->hero.get();
    // With the views cached, a pickup is loaded as soon as it is placed, which drop() relies on. A
    // kind whose prefab is not in this list would have to wait for loading.
    cache<platform::PrefabAsset>({"Assets/Game/res/prefab/Exp1.prefab", "Assets/Game/res/prefab/ItemCoin.prefab",
                                  "Assets/Game/res/prefab/ItemDiamond.prefab", "Assets/Game/res/prefab/ItemHp.prefab",
                                  "Assets/Game/res/prefab/ItemPickup.prefab", "Assets/Game/res/prefab/ItemBox2.prefab",
                                  "Assets/Game/res/prefab/ItemSkill.prefab"});
    // The play times are static and also serve as the record of whether a sound was asked for, so
    // entries from before the test have to go.
    mgrSound::soundPlayTime.clear();
  }
  // A pickup of `count` at `offset` from the hero.
  std::shared_ptr<EntityDropItem> drop(EntityDropType type, float count, Vector2 offset, const std::string& param = "") {
    auto d = gm->createItem(type, count, param);
    EXPECT_NE(d, nullptr);
    if (!d) return d;
    d->count = count;
    d->setBornPosition(hero->position() + offset);
    // Checked without running a frame: a pickup that is still loading would shift the exact frame
    // counts in the tests.
    EXPECT_TRUE(d->bLoaded);
    return d;
  }
  float distance(const EntityDropItem& d) const { return Vector2::distance(d.position(), hero->position()); }
  // A role of class T made as the battle makes it, placed at `offset` from the hero and loaded.
  template <class T>
  std::shared_ptr<T> place(const std::string& id, Vector2 offset) {
    // The creator returns a base type, so the cast also checks that the id really gives a T; on a
    // mismatch the null goes back to the caller, who asserts on it.
    auto r = std::dynamic_pointer_cast<T>(GameManager::createMonsterCreator<T>()(id));
    EXPECT_NE(r, nullptr);
    if (!r) return r;
    r->setBornPosition(hero->position() + offset);
    // The monster count and the list are filled by hand here, because the creator is called
    // directly instead of through a spawn.
    GameManager::totalMonsterCount += 1;
    gm->monsterList->Add(r);
    // A role's view is not in the cache list, so loading may take frames; 300 is the limit.
    EXPECT_TRUE(platform::Frame::runUntil([&] { return r->bLoaded; }, 300));
    return r;
  }
  // A finished pickup may still be waiting for removal or may already have been taken out with a
  // negative id, and a test can meet either.
  static bool gone(const EntityDropItem& d) { return d.autoRemove() || d.objectId < 0; }
  // Counts the plays that reached the audio recorder, whereas soundPlayTime only tells that the
  // sound was requested.
  static size_t gemPlays() {
    size_t n = 0;
    for (const auto& c : platform::audio::recorder().callsOf(platform::audio::CallKind::PlayOneShot))
      if (c.clip.find("LS_Gem_v04-01-B") != std::string::npos) ++n;
    return n;
  }

  GameManager* gm = nullptr;
  Hero* hero = nullptr;
};

TEST_F(DropItems, AChestWaitsUntilTheHeroTouchesItThenFliesAtNineAndOpensTheChestScreen) {
  start();
  std::vector<int> boxes;
  BattleSeams::skills.alertBox = [&](int box) { boxes.push_back(box); };
  Listener listener;
  std::vector<std::any> arrows;
  // Registered before the chest is made, since the arrow is asked for during its creation.
  QFEventDispatcher::RegisterEvent(MSG::ADD_ARROW_ITEM, &listener, [&](const std::any& p) { arrows.push_back(p); });
  // The range is far more than the chest's 0.6, so its waiting shows that the hero's pick range
  // does not draw chests.
  hero->roleData->pickRange = 3;
  auto chest = drop(EntityDropType::Box2, 0, {0.6f, 0});
  ASSERT_EQ(arrows.size(), 1u) << "the off-screen arrow is asked for at once";
  // The pointer form of any_cast gives null on a type mismatch instead of throwing. The type must
  // match exactly, so the payload has to be a pointer to EntityBase and not to the pickup class.
  auto* pointed = std::any_cast<std::shared_ptr<EntityBase>>(&arrows[0]);
  ASSERT_NE(pointed, nullptr);
  EXPECT_EQ(pointed->get(), chest.get());

  runSeconds(1);
  EXPECT_EQ(chest->fsm.getState(), State::Idle);
  EXPECT_NEAR(distance(*chest), 0.6f, 1e-4f);
  // Within 0.5 it goes, at the top speed from its first step.
  chest->setPosition(hero->position() + Vector2{0.45f, 0});
  // The first frame only changes the state and the second makes the first step, 9 / 60 = 0.15,
  // from 0.45 to 0.30.
  runFrames(1);
  EXPECT_EQ(chest->fsm.getState(), State::FlayToHero);
  runFrames(1);
  EXPECT_FLOAT_EQ(chest->curSpeed, 9);
  EXPECT_NEAR(distance(*chest), 0.45f - 9.0f / 60, 1e-3f);
  EXPECT_TRUE(boxes.empty());
  // At 0.15 a frame the remaining 0.30 is covered within these three frames.
  runFrames(3);
  EXPECT_EQ(boxes, (std::vector<int>{static_cast<int>(EntityDropType::Box2)}));
  EXPECT_TRUE(gone(*chest));
  EXPECT_EQ(gemPlays(), 0u) << "chests open without the gem sound";
  // A gem made meanwhile asks for no arrow.
  drop(EntityDropType::Exp, 1, {5, 0});
  EXPECT_EQ(arrows.size(), 1u);
  // The listener and the list its callback writes to are locals, so they must be unregistered
  // before the test returns.
  QFEventDispatcher::RemoveEvent(&listener);
}

TEST_F(DropItems, AGemInRangeBacksOffAtMinusFiveThenGainsFifteenASecondUpToNine) {
  start();
  hero->roleData->pickRange = 5;
  GameManager::curExp = 0;
  // High enough that the 3 points stay far below it, so curExp can be compared directly.
  GameManager::maxExp = 100;
  auto gem = drop(EntityDropType::Exp, 3, {4, 0});
  runFrames(1);
  ASSERT_EQ(gem->fsm.getState(), State::FlayToHero);
  // The speed is negative at first, which carries the gem away from the hero.
  EXPECT_FLOAT_EQ(gem->curSpeed, -5);
  float last = distance(*gem), top = -5;
  bool backedOff = false;
  int frames = 0;
  // The frame limit ends the loop should the gem never arrive; gone() is then false and the check
  // below fails.
  while (!gone(*gem) && frames++ < 600) {
    const float before = gem->curSpeed;
    runFrames(1);
    // Once collected, the gem's speed and position no longer belong to this flight, so they are
    // not compared.
    if (gone(*gem)) break;
    // Each frame adds 15 / 60 = 0.25. From -5 the gem turns round after 20 frames and reaches the
    // cap of 9 after 56.
    EXPECT_NEAR(gem->curSpeed, std::min(before + 15.0f / 60, 9.0f), 1e-4f) << frames;
    if (distance(*gem) > last) backedOff = true;
    last = distance(*gem);
    top = std::max(top, gem->curSpeed);
  }
  EXPECT_TRUE(backedOff) << "it first moves away";
  EXPECT_FLOAT_EQ(top, 9);
  EXPECT_TRUE(gone(*gem));
  EXPECT_FLOAT_EQ(GameManager::curExp, 3);
  EXPECT_EQ(mgrSound::soundPlayTime.count(EntityDropItem::kGemSound), 1u);
}

// What each kind grants when it arrives.
TEST_F(DropItems, EachKindGrantsItsOwnOnArrival) {
  // Gives item 30 a skill, so the same kind of pickup can be tried with and without one.
  start([](Json& d) { d["item_db"]["30"]["skillId"] = "2004"; });
  struct Case {
    const char* name;
    EntityDropType type;
    float count;
    std::string param;
    std::function<void()> expect;
    bool sound;
  };
  // The amounts from before the first case. The cases share one battle, so later ones expect
  // running totals: 2 coins after the first, 2 + 4 = 6 after the second.
  const int coins0 = mItem::Inst->getItemAmount("2"), diamonds0 = mItem::Inst->getItemAmount("1");
  const int total0 = GameManager::totalCoin;
  // The order matters: the skill pickup without an id checks that the hero lacks skill 2004, which
  // the last case then grants.
  const std::vector<Case> cases = {
      {"coin 2.5 grants 2 (halves to even)", EntityDropType::Coin, 2.5f, "",
       [&] {
         EXPECT_EQ(GameManager::totalCoin, total0 + 2);
         EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins0 + 2);
       },
       true},
      {"coin 3.5 grants 4", EntityDropType::Coin, 3.5f, "",
       [&] { EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins0 + 6); }, true},
      {"diamond 2.5 grants 2, silently", EntityDropType::Diamon, 2.5f, "",
       [&] { EXPECT_EQ(mItem::Inst->getItemAmount("1"), diamonds0 + 2); }, false},
      {"heart heals 0.3 of the maximum", EntityDropType::Hp, 0, "",
       [&] { EXPECT_NEAR(hero->curHp(), hero->roleData->maxHp * 0.5f, 1e-3f); }, true},
      {"skill pickup without an id: nothing", EntityDropType::Skill, 0, "",
       [&] { EXPECT_FALSE(hero->containsSkill("2004")); }, false},
      {"custom item without a skill: battle items", EntityDropType::CustomItem, 2.5f, "15",
       [&] { EXPECT_EQ(gm->getItemCount("15"), 2); }, false},
      {"custom item without a row: nothing", EntityDropType::CustomItem, 1, "nope",
       [&] { EXPECT_EQ(gm->getItemCount("nope"), 0); }, false},
      {"custom item with a skill: the hero gets it", EntityDropType::CustomItem, 1, "30",
       [&] {
         EXPECT_TRUE(hero->containsSkill("2004"));
         EXPECT_EQ(gm->getItemCount("30"), 0);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mgrSound::soundPlayTime.clear();
    // Set before each case, so the heart's 0.3 of the maximum brings 0.2 to 0.5 and is not cut off
    // at full health.
    hero->setCurHp(hero->roleData->maxHp * 0.2f);
    // At 0.1 from the hero each kind is close enough to be taken at once, whatever its own range.
    auto d = drop(c.type, c.count, {0.1f, 0}, c.param);
    ASSERT_NE(d, nullptr);
    runFrames(3);
    EXPECT_TRUE(gone(*d));
    c.expect();
    // The times were cleared for this case, so an entry can only come from this pickup.
    EXPECT_EQ(mgrSound::soundPlayTime.count(EntityDropItem::kGemSound), c.sound ? 1u : 0u);
  }
}

TEST_F(DropItems, FarOffScreenAGemGoesWithinAFifthOfASecondWithoutGrantingAChestStays) {
  start();
  GameManager::curExp = 0;
  // Two units beyond the left limit for map objects, at the hero's height. drop() takes an offset
  // from the hero, hence the subtraction below.
  const Vector2 far{GameMap::screenMapObjectOutSide.x - 2, hero->position().y};
  auto gem = drop(EntityDropType::Exp, 5, far - hero->position());
  auto chest = drop(EntityDropType::Box2, 0, far - hero->position());
  runSeconds(0.2f);
  EXPECT_TRUE(gone(*gem));
  // The Remove state together with unchanged experience shows that the gem was dropped and not
  // collected.
  EXPECT_EQ(gem->fsm.getState(), State::Remove);
  EXPECT_FLOAT_EQ(GameManager::curExp, 0);
  runSeconds(1);
  EXPECT_FALSE(gone(*chest));
  EXPECT_EQ(chest->fsm.getState(), State::Idle);
}

TEST_F(DropItems, TheMagnetPullsOnlyGemsAndTheAutoPickupTimeCallsNewGems) {
  start();
  auto gem = drop(EntityDropType::Exp, 1, {4, 0});
  auto coin = drop(EntityDropType::Coin, 1, {-4, 0});
  auto heart = drop(EntityDropType::Hp, 0, {0, 3});
  auto chest = drop(EntityDropType::Box2, 0, {0, -3});
  auto magnet = drop(EntityDropType::Pickup, 0, {0.1f, 0});
  // The magnet lies within reach and works in these frames. The other four are 3 or 4 away, and
  // the three that stay idle show that the hero's own range does not reach them.
  runFrames(3);
  EXPECT_TRUE(gone(*magnet));
  EXPECT_EQ(gem->fsm.getState(), State::FlayToHero);
  EXPECT_EQ(coin->fsm.getState(), State::Idle);
  EXPECT_EQ(heart->fsm.getState(), State::Idle);
  EXPECT_EQ(chest->fsm.getState(), State::Idle);
  // While the auto-pickup time runs a new gem flies at once, a coin does not.
  GameManager::leftAutoPickTime = 5;
  // Made after the time was set, so the flag is decided for a new gem and not for those already
  // lying there.
  auto late = drop(EntityDropType::Exp, 1, {-4, 2});
  auto lateCoin = drop(EntityDropType::Coin, 1, {4, 2});
  runFrames(1);
  EXPECT_TRUE(late->autoPickToHero);
  EXPECT_EQ(late->fsm.getState(), State::FlayToHero);
  EXPECT_EQ(lateCoin->fsm.getState(), State::Idle);
}

TEST_F(DropItems, TwoGemsArrivingWithinAFifthOfASecondPlayOneSound) {
  start();
  // The recorder is emptied so that only plays from this test are counted.
  platform::audio::recorder().clear();
  drop(EntityDropType::Exp, 1, {0.05f, 0});
  // Both gems lie 0.05 away and arrive almost together, so the second request falls inside the 0.2
  // s in which the sound is held back.
  drop(EntityDropType::Exp, 1, {0, 0.05f});
  runSeconds(0.1f);
  runSeconds(0.5f);  // the clip's first load
  EXPECT_EQ(gemPlays(), 1u);
  drop(EntityDropType::Exp, 1, {0.05f, 0});
  runSeconds(0.5f);
  EXPECT_EQ(gemPlays(), 2u) << "later than 0.2 s it plays again";
}

// The shop tower takes gems within its reach; when it goes, they fly on to the hero.
TEST_F(DropItems, AGemFlyingToAVanishedShopFliesOnToTheHero) {
  start();
  bool shopStands = true;
  const Vector2 shopAt = hero->position() + Vector2{0, 4};
  // The lambda reads shopStands by reference, so changing the flag later makes the shop vanish for
  // gems already in flight.
  BattleSeams::combat.towerShopPosition = [&]() -> std::optional<Vector2> {
    if (!shopStands) return std::nullopt;
    return shopAt;
  };
  BattleSeams::combat.towerShopInPickDistance = [&](Vector2 p) { return Vector2::distance(p, shopAt) < 2; };
  GameManager::curExp = 0;
  // This gem is 1 from the shop, inside its reach of 2. The other one, at (6, 0), is about 7.2
  // away.
  auto near = drop(EntityDropType::Exp, 2, {0, 3});
  auto far = drop(EntityDropType::Exp, 1, {6, 0});
  runFrames(1);
  EXPECT_TRUE(near->autoPickToTower);
  EXPECT_EQ(near->fsm.getState(), State::FlayToTower);
  EXPECT_FALSE(far->autoPickToTower);
  // A flight to the shop also starts by backing off, so after these frames the gem is further away
  // than the 1 it began with and has not been taken.
  runFrames(10);
  EXPECT_GT(Vector2::distance(near->position(), shopAt), 1.0f) << "still backing off";
  shopStands = false;
  runSeconds(3);
  EXPECT_TRUE(gone(*near));
  // Only the near gem's 2 points count; a total of 3 would mean that the far one was collected
  // too.
  EXPECT_FLOAT_EQ(GameManager::curExp, 2) << "granted on reaching the hero";
  EXPECT_EQ(far->fsm.getState(), State::Idle);
}

TEST_F(DropItems, ACustomItemShowsItsItemSpriteFromTheItemsAtlas) {
  start();
  auto d = drop(EntityDropType::CustomItem, 1, {6, 0}, "2");
  ASSERT_TRUE(d->spriteIcon);
  // The atlas loads over several frames, so the sprite is not there straight after the drop.
  ASSERT_TRUE(platform::Frame::runUntil([&] { return d->spriteIcon->sprite() != nullptr; }, 300));
  EXPECT_EQ(d->spriteIcon->sprite()->name(), "item_2");
  ASSERT_TRUE(d->qipao);
  EXPECT_FALSE(d->qipao->activeSelf());
  EXPECT_EQ(d->animPlayer->render->sortingOrder(), EntityDropItem::kSortOrder);
  // The skill pickup that takes the view next shows the view's own icon.
  d->dead();
  // The frame lets the battle take the dead pickup back, so that the next one can reuse it.
  runFrames(1);
  auto skill = drop(EntityDropType::Skill, 0, {6, 0}, "2004");
  // Equal pointers prove the reuse; without it, the empty sprite below would not show that the
  // earlier item's picture was cleared.
  ASSERT_EQ(skill, d) << "the pooled view again";
  EXPECT_EQ(skill->spriteIcon->sprite(), nullptr);
}

// ---- the breakable crate ------------------------------------------------------------------------

TEST_F(DropItems, ACrateHitForOneDiesAtOnceDropsItsLootAndIsNoKill) {
  start([](Json& d) {
    // Always a coin of 5.
    auto& row = d["role_db"]["3001"];
    // With the other three weights at 0 the roll can only give a coin.
    row["coinWeight"] = 1, row["hpWeight"] = 0, row["pickupWeight"] = 0, row["fireWeaponWeight"] = 0;
  });
  // Made as the battle's loot roll makes it.
  auto crate = place<EntityFire>("3001", {3, 0});
  ASSERT_TRUE(crate && crate->bLoaded);
  runFrames(1);
  EXPECT_EQ(crate->animPlayer->render->sortingOrder(), EntityFire::kSortOrder);
  const Vector2 at = crate->position();
  const int kills = GameManager::killCount;
  // A push and a repel state are both applied before the hit, so the unchanged position further
  // down shows that the crate ignores them.
  crate->addRepel({5, 0}, false);
  crate->setRepelState({1, 0});
  EXPECT_EQ(crate->hurt(1, 1, 0), 0) << "no damage reported";
  EXPECT_TRUE(crate->isDead);
  EXPECT_EQ(crate->getState(), Monster::MonsterState::Dead);
  EXPECT_EQ(crate->animPlayer->currentAnimName, "dead");
  // The loot is in the list before another frame has run, so it is dropped within hurt() itself.
  ASSERT_EQ(gm->dropItemList->Count(), 1);
  auto loot = gm->dropItemList->getList()[0];
  EXPECT_EQ(loot->type, EntityDropType::Coin);
  EXPECT_FLOAT_EQ(loot->count, 5);
  // Two frames are enough for the crate to leave the monster list.
  runFrames(2);
  EXPECT_EQ(GameManager::killCount, kills);
  EXPECT_NEAR(Vector2::distance(crate->position(), at), 0, 1e-4f) << "never moves";
  EXPECT_EQ(gm->monsterList->Count(), 0) << "no dead time";
}

TEST_F(DropItems, ACrateBrokenByAShotIsNoWeaponKillAndHealsNothingAMonsterKilledIs) {
  start([](Json& d) { d["role_db"]["3001"]["coinWeight"] = 1; });
  auto bullet = std::make_shared<EntityBullet>();
  bullet->setShooter(hero);
  // The damage is put into the hero's cache under this bullet's id, so the attack finds a value
  // big enough to kill either target in one hit.
  hero->bulletDamageCache[bullet->bulletId] = 1e6;
  hero->healWhenKill = 10;
  // Half health leaves room for the heal of 10, which a full bar would hide.
  hero->setCurHp(hero->getMaxHp() * 0.5f);
  const float hp = hero->curHp();

  auto crate = place<EntityFire>("3001", {3, 0});
  ASSERT_TRUE(crate && crate->bLoaded);
  hero->attack(*crate, *bullet);
  EXPECT_TRUE(crate->isDead);
  EXPECT_EQ(hero->totalKillCount, 0);
  EXPECT_FLOAT_EQ(hero->curHp(), hp);

  // The same shot on a monster it kills counts and heals.
  auto monster = place<Monster>("1002", {-3, 0});
  ASSERT_TRUE(monster && monster->bLoaded);
  hero->attack(*monster, *bullet);
  EXPECT_TRUE(monster->isDead);
  EXPECT_EQ(hero->totalKillCount, 1);
  // The crate healed nothing, so hp is still the right base and the monster's kill adds exactly
  // healWhenKill.
  EXPECT_FLOAT_EQ(hero->curHp(), hp + 10);
}

}  // namespace
