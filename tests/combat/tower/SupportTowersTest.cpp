// The support towers: the power bonus of the towers the hero stands near, healing once a second,
// the cold and detector towers' radius (overlaps included), and the shop tower's gems, experience
// and offers.
#include <gtest/gtest.h>

#include <limits>

#include "battle/actors/MoveBase.h"
#include "battle/controller/BattleSeams.h"
#include "battle/entity/EntityDropItem.h"
#include "combat/skill/mgrSkill.h"
#include "combat/tower/SupportTowers.h"
#include "framework/data/game_cnf.h"
#include "progression/maps/mgrRole.h"
#include "progression/seams/ProgressionSeams.h"
#include "tests/battle/entity/BuildingFixture.h"

namespace {

using building_test::BuildingTest;
using platform::Vector2;

// Each case calls startSupport() first and then places towers around the hero, who stands at the
// origin. Effects are read from the one slot the towers write, so other bonuses of the hero or
// slowdowns of a monster can't disturb the numbers.
class SupportTowers : public BuildingTest {
 protected:
  // Power towers "pw2" (0.2) and "pw3" (0.3, a second level of 0.6), the healing tower "heal"
  // (10), the cold towers "cold5" (0.5) and "cold3" (0.3), the detector "det" and the shops
  // "shop" and "shop2" (shopExp 0.5, 2 offers; the second level 1 and 3 offers): all of radius 2.
  void startSupport() {
    startBuildings([](platform::Json& d) {
      auto& roles = d["role_db"];
      // Makes a tower from the row of "b1" and one level row for each entry of levels. A level
      // starts as a copy of the first level of "b1", gets its own id, index and radius, and is
      // then overwritten by the entry's keys, so an entry could also replace the radius.
      auto tower = [&](const std::string& id, int classId, std::vector<platform::Json> levels) {
        platform::Json row = roles["b1"];
        row["id"] = id;
        row["classId"] = classId;
        roles[id] = row;
        platform::Json list = platform::Json::array();
        for (size_t i = 0; i < levels.size(); ++i) {
          platform::Json r = d["building_up_db"]["b1"][0];
          r["id"] = id;
          r["idx"] = i;
          r["radius"] = 2;
          for (auto& [k, v] : levels[i].items()) r[k] = v;
          list.push_back(r);
        }
        d["building_up_db"][id] = list;
      };
      // The first entry is the level a tower is built at; a second one is what onLvup moves it to.
      tower("pw2", 2, {{{"param", 0.2}}});
      tower("pw3", 2, {{{"param", 0.3}}, {{"param", 0.6}}});
      tower("heal", 6, {{{"param", 10}}});
      tower("cold5", 7, {{{"param", 0.5}}});
      tower("cold3", 7, {{{"param", 0.3}}});
      // One level with nothing overridden: the detector needs only the shared radius.
      tower("det", 3, {{}});
      for (const char* id : {"shop", "shop2"})
        tower(id, 9, {{{"shopExp", 0.5}, {"shopSkillCount", 2}, {"shopPrice", 0.8}},
                      {{"shopExp", 1}, {"shopSkillCount", 3}, {"shopPrice", 0.5}}});
      roles["1001"]["expRate"] = 1;
      roles["1001"]["exp"] = 4;
      roles["ghost"]["expRate"] = 1;
    });
    hero->setPosition({0, 0});
    cache<platform::PrefabAsset>({"Assets/Game/res/prefab/Exp1.prefab"});
  }
  float towerPower() const { return hero->powerValue.operations().at(static_cast<size_t>(PowerValueId::Tower)).value; }
  // The slot is a factor on the monster's speed: 1 means not slowed, 0.3 means slowed to 30
  // percent.
  static float coldSlot(const Monster& m) {
    return m.mover->moveScale.operations().at(static_cast<size_t>(MoveScaleValueId::Tower)).value;
  }
  // Goes through hurt rather than removeTower, so the tower stays in the battle as a destroyed one
  // and has to withdraw its effect on its own.
  void destroy(EntityBuilding& b) { b.hurt(1e6f, 1, 0); }
  std::shared_ptr<EntityDropItem> gem(Vector2 at, float count = 1) {
    auto d = gm->createItem(EntityDropType::Exp, count);
    d->setBornPosition(at);
    return d;
  }
};

TEST_F(SupportTowers, ThePowerBonusIsTheSumOfTheTowersTheHeroStandsNear) {
  startSupport();
  auto a = build<TowerPower>("pw2", {1, 0});
  auto b = build<TowerPower>("pw3", {-1, 0});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(TowerPower::towerList.size(), 2u);
  // The hero is 1 away from both towers, so both count: 0.2 + 0.3 = 0.5.
  runFrames(1);
  EXPECT_FLOAT_EQ(towerPower(), 0.5f) << "the first poll on the first update";
  // Out of the first one's radius: within the next 0.2 s only the second one counts.
  hero->setPosition({-2.5f, 0});
  // 13 frames are about 0.217 s, just over one polling interval. The hero is now 3.5 from "pw2"
  // and 1.5 from "pw3", which leaves 0.3.
  runFrames(13);
  EXPECT_FLOAT_EQ(towerPower(), 0.3f);
  // A destroyed tower takes its share at once.
  destroy(*b);
  EXPECT_FLOAT_EQ(towerPower(), 0);
  // The hero hasn't moved, so only the revived tower's own poll can bring the share back.
  b->revive(1);
  runFrames(13);
  EXPECT_FLOAT_EQ(towerPower(), 0.3f) << "repaired, it polls again";
  // Removed from the battle: out of the list, its share gone.
  gm->removeTower(*b);
  EXPECT_EQ(TowerPower::towerList.size(), 1u);
  EXPECT_FLOAT_EQ(towerPower(), 0);
}

TEST_F(SupportTowers, ALevelledPowerTowerKeepsItsOldShareUntilAStateChanges) {
  startSupport();
  auto a = build<TowerPower>("pw2", {1, 0});
  auto b = build<TowerPower>("pw3", {-1, 0});
  runFrames(1);
  // The level's bonus goes from 0.3 to 0.6, but the hero stays inside both radii. No tower changes
  // its state, so the sum isn't made again and is still 0.5 after half a second of polls.
  b->onLvup();
  runFrames(30);
  EXPECT_FLOAT_EQ(towerPower(), 0.5f);
  // Now 1.5 from "pw2" and 3.5 from "pw3". Leaving makes the sum again without the levelled tower,
  // 0.2, and coming back makes it 0.2 + 0.6 = 0.8.
  hero->setPosition({2.5f, 0});  // leaves the levelled one, stays near the other
  runFrames(13);
  EXPECT_FLOAT_EQ(towerPower(), 0.2f);
  hero->setPosition({0, 0});
  runFrames(13);
  EXPECT_FLOAT_EQ(towerPower(), 0.8f) << "the new level counts once the sum is made again";
}

TEST_F(SupportTowers, TheBattlesEndEmptiesThePowerTowerList) {
  startSupport();
  build<TowerPower>("pw2", {1, 0});
  ASSERT_EQ(TowerPower::towerList.size(), 1u);
  // The list belongs to the class and not to one battle, so towers left in it would still be there
  // when the next battle starts.
  BattleSeams::clearPowerTowers();
  EXPECT_TRUE(TowerPower::towerList.empty());
}

TEST_F(SupportTowers, TheHealingTowerHealsOnceASecondFromItsFirstUpdate) {
  startSupport();
  // Starts low, so that the heals aren't cut off at the hero's maximum.
  hero->setCurHp(1);
  auto t = build<TowerPolling>("heal", {2, 0});  // exactly at the radius
  const float step = 10 * hero->roleData->allHealRate;
  // The first update heals at once. 59 frames in all are still short of a second and add nothing;
  // the second heal falls within the next three.
  runFrames(1);
  EXPECT_FLOAT_EQ(hero->curHp(), 1 + step);
  runFrames(58);
  EXPECT_FLOAT_EQ(hero->curHp(), 1 + step);
  runFrames(3);
  EXPECT_FLOAT_EQ(hero->curHp(), 1 + 2 * step);
  // 3 away from the tower, for more than a full second, so at least one heal would have been due.
  hero->setPosition({5, 0});
  runFrames(61);
  EXPECT_FLOAT_EQ(hero->curHp(), 1 + 2 * step) << "nothing outside the radius";
}

TEST_F(SupportTowers, ColdTowersSlowTheMonstersInsideAndLetThemGoWhenDestroyed) {
  startSupport();
  auto atEdge = enemy({2, 0});
  auto outside = enemy({2.01f, 0});
  // The base type is enough here, because the class id in the row decides which class is made.
  auto c5 = build<EntityTower>("cold5", {0, 0});
  runFrames(1);
  EXPECT_FLOAT_EQ(coldSlot(*atEdge), 0.5f) << "exactly at the radius counts as inside";
  EXPECT_FLOAT_EQ(coldSlot(*outside), 1);
  // Overlap: inside both, the smaller factor wins, whichever polled last.
  auto c3 = build<EntityTower>("cold3", {3.5f, 0});
  // From (3.5, 0) the two monsters are 1.5 and 1.49 away, so both are inside the new tower; only
  // the first is also inside the old one. That is why destroying "cold3" sends one back to 0.5 and
  // the other to 1.
  runFrames(7);
  EXPECT_FLOAT_EQ(coldSlot(*atEdge), 0.3f);
  EXPECT_FLOAT_EQ(coldSlot(*outside), 0.3f);
  destroy(*c3);
  EXPECT_FLOAT_EQ(coldSlot(*atEdge), 0.5f) << "the other tower still holds it";
  EXPECT_FLOAT_EQ(coldSlot(*outside), 1);
  destroy(*c5);
  EXPECT_FLOAT_EQ(coldSlot(*atEdge), 1) << "back to 1 at once";
}

TEST_F(SupportTowers, DetectorTowersRevealOnlyInvisibleMonstersInside) {
  startSupport();
  auto ghost = standing({2, 0}, "ghost");
  auto far = standing({6, 0}, "ghost");
  auto plain = enemy({1, 0});
  // Starts with both bits set, as if a tower had revealed it before. The detector at the origin is
  // 6 away, so its poll has to clear the tower bit and nothing else.
  far->showInvisibleFlag = ShowInvisibleFlag::Potion | ShowInvisibleFlag::Tower;
  auto d = build<EntityTower>("det", {0, 0});
  runFrames(1);
  EXPECT_EQ(ghost->showInvisibleFlag, ShowInvisibleFlag::Tower);
  EXPECT_TRUE(ghost->isFindable());
  EXPECT_EQ(far->showInvisibleFlag, ShowInvisibleFlag::Potion) << "the potion's bit is left alone";
  EXPECT_EQ(plain->showInvisibleFlag, 0);
  auto d2 = build<EntityTower>("det", {8, 0});
  // The second detector is 6 from the first ghost and polls it as outside. It mustn't clear the
  // bit while the first detector still covers that ghost.
  runFrames(7);
  EXPECT_EQ(ghost->showInvisibleFlag, ShowInvisibleFlag::Tower) << "inside any tower stays revealed";
  destroy(*d);
  EXPECT_EQ(ghost->showInvisibleFlag, 0);
  EXPECT_FALSE(ghost->isFindable());
}

TEST_F(SupportTowers, GemsStrictlyWithinTheShopsRadiusFlyToIt) {
  startSupport();
  auto near = gem({4, 1.99f});
  auto edge = gem({6, 0});
  // Lets the gems start waiting before there is a shop, so the shop itself has to mark the ones
  // already lying there when it's built.
  runFrames(1);
  auto shop = build<TowerShop>("shop", {4, 0});
  ASSERT_EQ(TowerShop::Inst, shop.get());
  EXPECT_TRUE(near->autoPickToTower);
  EXPECT_FALSE(edge->autoPickToTower) << "exactly at the radius stays";
  auto later = gem({3, 0});
  runFrames(1);
  EXPECT_TRUE(later->autoPickToTower) << "a new gem decides when it starts waiting";
  EXPECT_EQ(BattleSeams::towerShopPosition(), std::optional<Vector2>(Vector2{4, 0}));
  // A destroyed shop lets every gem go.
  destroy(*shop);
  EXPECT_FALSE(near->autoPickToTower);
  EXPECT_FALSE(later->autoPickToTower);
}

TEST_F(SupportTowers, TheShopRaisesMonsterExperienceAndTheOffers) {
  startSupport();
  EXPECT_EQ(BattleSeams::towerShopExp(), std::nullopt);
  EXPECT_EQ(ProgressionSeams::shopTowerSkillCount(), std::nullopt);
  // Kills a monster at the given place and returns the count of the gem lying within 0.5 of it, or
  // 0 if there is none. Each call uses a new place, so an earlier kill's gem isn't picked up.
  auto killFor = [&](Vector2 at) {
    auto m = enemy(at);
    m->dead();
    float count = 0;
    for (const auto& d : gm->dropItemList->getList())
      if (d && d->type == EntityDropType::Exp && Vector2::distance(d->position(), at) < 0.5f) count = d->count;
    return count;
  };
  const float plain = killFor({-5, 5});
  ASSERT_GT(plain, 0);
  auto shop = build<TowerShop>("shop", {8, 8});
  // The shop's 0.5 is added to the hero's own experience factor instead of multiplying the result:
  // with a factor of 1 the gem would be worth 1.5 times the plain one. The shop stands far from
  // the kill, so distance plays no part.
  EXPECT_FLOAT_EQ(killFor({-5, -5}), plain * (hero->expValue.value() + 0.5f) / hero->expValue.value());
  EXPECT_EQ(mgrSkill::screens.shopTowerSkillCount(), 2);
  EXPECT_EQ(ProgressionSeams::shopTowerSkillCount(), std::optional<int>(2));
  EXPECT_FLOAT_EQ(shop->shopPrice(), 0.8f);
  // A small base offer, so that the extra entries fit in the configuration's skills.
  struct BaseOffer {
    int kept = db::game_cnf::shop_item_count;
    // The destructor puts the shared value back even when a failed ASSERT leaves the test early.
    ~BaseOffer() { db::game_cnf::shop_item_count = kept; }
  } baseOffer;
  db::game_cnf::shop_item_count = 2;
  // Both offers are emptied, so finding them filled afterwards proves that onLvup drew them again.
  mgrSkill::shopSkillList.reset();
  mgrRole::zhaomuRoleList.reset();
  shop->onLvup();
  ASSERT_TRUE(mgrSkill::shopSkillList.has_value()) << "a new shop offer at the new level";
  ASSERT_TRUE(mgrRole::zhaomuRoleList.has_value()) << "and a new recruit offer";
  EXPECT_EQ(mgrSkill::screens.shopTowerSkillCount(), 3);
  EXPECT_EQ(BattleSeams::towerShopExp(), std::optional<float>(1));
  EXPECT_EQ(mgrSkill::shopSkillList->size(), 5u) << "2 + the level's 3";
  gm->removeTower(*shop);
  // With the shop gone a new draw uses the base count alone, 2.
  mgrSkill::randomShopSkills();
  EXPECT_EQ(mgrSkill::shopSkillList->size(), 2u);
}

TEST_F(SupportTowers, RemovingOneOfTwoShopsLeavesTheOtherWorking) {
  startSupport();
  auto first = build<TowerShop>("shop", {4, 0});
  auto second = build<TowerShop>("shop2", {-4, 0});
  EXPECT_EQ(TowerShop::Inst, second.get()) << "the newest shop is the battle's";
  // The older shop goes while Inst points to the newer one, so its removal mustn't clear Inst or
  // the position that gems fly to.
  gm->removeTower(*first);
  EXPECT_EQ(TowerShop::Inst, second.get());
  EXPECT_EQ(BattleSeams::towerShopPosition(), std::optional<Vector2>(Vector2{-4, 0}));
  gm->removeTower(*second);
  EXPECT_EQ(TowerShop::Inst, nullptr);
  EXPECT_EQ(BattleSeams::towerShopExp(), std::nullopt);
  EXPECT_FALSE(BattleSeams::towerShopInPickDistance({-4, 0}));
}

TEST_F(SupportTowers, WithoutAHeroThePowerAndHealingTowersDoNothing) {
  startSupport();
  auto p = build<TowerPower>("pw2", {1, 0});
  build<TowerPolling>("heal", {1, 0});
  // The hero is disposed and both owning pointers are dropped, so the towers really find none.
  // Half a second of frames covers the first update and at least two power polls.
  hero->dispose();
  gm->hero.reset();
  hero.reset();
  runFrames(30);
  // Drives the state change and the sum by hand: the tower still records its state although there
  // is no hero to give the bonus to.
  p->changeState(true);
  TowerPower::updatePowerState();
  EXPECT_TRUE(p->isPowerState);
}

}  // namespace
