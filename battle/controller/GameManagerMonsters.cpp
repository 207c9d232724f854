// The monster factory with its placements, the target queries beside the distance query, the
// mass actions on monsters and the breakable loot roll.
#include <fmt/format.h>

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/RoleType.h"
#include "battle/world/GameMap.h"
#include "framework/core/PoolManager.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/QFMath.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "platform/core/Log.h"

namespace {
using MoveType = SkillStruct::MonsterMoveType;
constexpr float kLootInterval = 1;
// Degrees either side of the hero's facing in which loot appears.
constexpr int kLootSpread = 30;
// Measured along the ray: an exit at (9, 0) in direction (1, 0) places the loot at (10.5, 0). On a
// slanting ray the distance to the edge itself is shorter.
constexpr float kLootOutside = 1.5f;
// Must exceed the distance from the screen centre to the rectangle's edge in every direction, or
// the segment ends inside and rayExit falls back to the centre. This counts on `dir` having length
// 1.
constexpr float kRayLength = 100;

bool isEnemy(const Monster& m) { return m.type == RoleType::Enemy; }

// Where the ray from the screen centre along `dir` leaves `rect` (the centre when it never does).
platform::Vector2 rayExit(platform::Vector2 dir, const platform::Rect& rect) {
  const platform::Vector2 c = GameMap::center.xy();
  platform::Vector2 p = c;
  QFMath::segment_rect(c, c + dir * kRayLength, rect, p);
  return p;
}

// Turns counter-clockwise and keeps the length: (1, 0) by 30 degrees becomes about (0.87, 0.5).
platform::Vector2 rotatedDegrees(platform::Vector2 v, float degrees) {
  const float r = degrees * platform::kDeg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}
}  // namespace

// Until a maker is registered here, updateDropItem restarts its interval but never rolls for loot.
void GameManager::registerFireCreator(MonsterCreaterFun fun) { fireCreateFun_ = std::move(fun); }

// ---- the monster factory ------------------------------------------------------------------------

std::shared_ptr<Monster> GameManager::newMonster(const std::string& monsterId) {
  // An id without a row is not refused: it counts as class 0 and still yields a monster.
  auto row = db::get_role_db(monsterId);
  const int classId = row ? row->classId : 0;
  // A class beyond the table is a plain monster; a class on an empty slot is a data fault.
  size_t slot = classId >= 0 && classId < kMonsterSlots ? static_cast<size_t>(classId) : 0;
  // Reached for an empty slot, and also when slot 0 itself has no maker; the pool further down
  // then supplies the monster.
  if (slot >= monCreateFuns.size() || !monCreateFuns[slot]) {
    platform::log::error(fmt::format("newMonster: no monster class {} for [{}]; a plain monster is made", classId, monsterId));
    slot = 0;
  }
  std::shared_ptr<Monster> monster;
  if (slot < monCreateFuns.size() && monCreateFuns[slot]) monster = monCreateFuns[slot](monsterId);
  // Last resort, both when no maker is registered and when a maker returned null.
  if (!monster) monster = PoolManager::Inst().get<Monster>(PoolId::Monster, monsterId);
  // Counts monsters made, not monsters alive. Callers must not add to it again for what they get
  // from here.
  totalMonsterCount += 1;
  return monster;
}

// Writes `position` even when it returns false. With the hero at (3, 4), {2, -1} gives (5, 3) and
// true; a list of any other length gives (3, 4) and false. Without a hero the offset counts from
// zero.
bool GameManager::calcPosRelativeHero(const std::vector<float>& pos, platform::Vector2& position) const {
  position = hero ? hero->position() : platform::Vector2::zero();
  if (pos.size() != 2) return false;
  position.x += pos[0];
  position.y += pos[1];
  return true;
}

platform::Vector2 GameManager::getRandomCreataPoint() const {
  return monCreater ? monCreater->getRandomCreataPoint() : GameMap::center.xy();
}

// Makes one monster from the order. Origin, move type and birth place are set before it joins
// monsterList, so whatever walks the list finds it already placed.
void GameManager::createMonster(const MonsterCreater::CreateItem& item, MonsterCreateFrom from) {
  auto monster = newMonster(item.monsterId);
  monster->createFrom = from;
  const platform::Vector2 heroPos = hero ? hero->position() : platform::Vector2::zero();
  switch (item.monsterType) {
    case MoveType::RandLine: {
      // A marching group: scattered around where the ray at data1 (radians) leaves the spawn
      // ring, pushed data2 further out, walking straight back in.
      const platform::Vector2 d{std::cos(item.data1), std::sin(item.data1)};
      // data1 is an angle, so members of a group that share it leave the ring at the same point p
      // and differ only by the scatter below.
      const platform::Vector2 p = rayExit(d, GameMap::screenMonsterCreateOutSide);
      // The scatter goes into q, from which both the birth point and the target are derived, so it
      // shifts the whole path and the group marches in parallel.
      const platform::Vector2 q = p + QFMath::randomOnUnitCircle() * QFMath::random(0.0f, item.data2);
      monster->setBornPosition(q + d * item.data2);
      // With d (1, 0), q (10, 1) and data2 2, the monster is born at (12, 1) and heads for (9, 1),
      // which is straight along -d.
      const platform::Vector2 to = q - d;
      monster->setMoveType(static_cast<int>(MoveType::Line), {to.x, to.y, 0});
      break;
    }
    // startPos is a world position here, not an offset from the hero as in the cases below. With
    // neither two coordinates nor a map, no birth position is set.
    case MoveType::Origin:
      if (item.startPos.size() == 2)
        monster->setBornPosition({item.startPos[0], item.startPos[1]});
      else if (map)
        monster->setBornPosition(map->findGroupPoint(item.data3));
      monster->setMoveType(static_cast<int>(MoveType::Origin));
      break;
    // A named group point wins over startPos, and the spawner's random point comes last. A missing
    // y counts as 0: startPos {5} with the hero at (1, 2) gives (6, 2).
    case MoveType::Follow:
      if (!item.data3.empty() && map)
        monster->setBornPosition(map->findGroupPoint(item.data3));
      else if (!item.startPos.empty())
        monster->setBornPosition(heroPos + platform::Vector2{item.startPos[0], item.startPos.size() > 1 ? item.startPos[1] : 0});
      else
        monster->setBornPosition(getRandomCreataPoint());
      monster->setMoveType(static_cast<int>(MoveType::Follow));
      break;
    default: {
      // The results of both calls can be ignored, since a list without exactly two numbers leaves
      // the hero's position. The target is where the hero stands now and does not follow him.
      platform::Vector2 born = heroPos, to = heroPos;
      calcPosRelativeHero(item.startPos, born);
      calcPosRelativeHero(item.destPos, to);
      monster->setBornPosition(born);
      monster->setMoveType(static_cast<int>(item.monsterType), {to.x, to.y, 0});
      break;
    }
  }
  if (item.bArrow) QFEventDispatcher::DispatchEvent(MSG::ADD_ARROW_ITEM, std::static_pointer_cast<EntityBase>(monster));
  monsterList->Add(monster);
  // curWaveIdx counts from 0 and checkMonsterWave is given a count from 1, as in onDayTime.
  if (monCreaterDayNight) monster->checkMonsterWave(monCreaterDayNight->curWaveIdx + 1);
}

// Ignores the order's monsterType and always follows. startPos is a world position; without it the
// group point named by data3 is used. No arrow is announced and checkMonsterWave is not called.
void GameManager::createWaveMonster(const MonsterCreater::CreateItem& item, MonsterCreateFrom from) {
  auto monster = newMonster(item.monsterId);
  monster->createFrom = from;
  if (item.startPos.size() == 2)
    monster->setBornPosition({item.startPos[0], item.startPos[1]});
  else if (map)
    monster->setBornPosition(map->findGroupPoint(item.data3));
  monster->setMoveType(static_cast<int>(MoveType::Follow));
  monsterList->Add(monster);
}

// Sets no birth position, so the caller has to place the returned boss. Marked as Wave, an enemy
// boss is also among those onFreeTime(true) kills, unless its move type is changed to Origin.
std::shared_ptr<Monster> GameManager::createBoss(const std::string& monsterId) {
  auto monster = newMonster(monsterId);
  monster->createFrom = MonsterCreateFrom::Wave;
  monster->setMoveType(static_cast<int>(MoveType::None));
  monsterList->Add(monster);
  return monster;
}

// ---- target queries -----------------------------------------------------------------------------

void GameManager::findNearestMonster(platform::Vector3 center, float radius, int count, std::vector<EntityRole*>& outList,
                                     EntityRole* except) {
  // _tempSet is a shared member that saves building a set per query. Do not call this overload
  // again while a query is still reading it, as the clear would drop the exception.
  _tempSet.clear();
  if (except) _tempSet.insert(except);
  findNearestMonster(center.xy(), radius, count, outList, &_tempSet, true);
}

// Tests the monsters in random order and keeps the first that passes; null when none does. The
// pointer does not own the monster, so it must not outlive the holders of the shared pointer.
Monster* GameManager::findRndOneMonsterInMap(const std::unordered_set<EntityRole*>* except) {
  Monster* found = nullptr;
  if (!monsterList) return nullptr;
  monsterList->RandomForeach([&](std::shared_ptr<Monster>& m) {
    if (!m || m->isDead || !isEnemy(*m) || !GameMap::screenRect.contains(m->position())) return false;
    if ((except && except->count(m.get())) || !m->isFindable()) return false;
    found = m.get();
    return true;
  });
  return found;
}

// Reorders the live list itself, so later walks see the new order too.
void GameManager::shuffleMonster() {
  if (monsterList) Tools::shuffle(monsterList->getList());
}

// ---- mass actions -------------------------------------------------------------------------------

void GameManager::removeAllMonster() {
  // Uses remove(0) instead of dead() and does not look at bKill, so enemies that the two kill
  // methods spare go as well.
  if (!monsterList) return;
  monsterList->Foreach([](std::shared_ptr<Monster>& m) {
    if (m && isEnemy(*m)) m->remove(0);
  });
}

void GameManager::killAllVisibleMonster() {
  if (!monsterList) return;
  monsterList->Foreach([](std::shared_ptr<Monster>& m) {
    // An enemy without a row, or with bKill off, is left alone, as is one that is not visible.
    if (m && isEnemy(*m) && m->isVisible() && m->roleDb && m->roleDb->bKill) m->dead();
  });
}

void GameManager::killAllMonster() {
  if (!monsterList) return;
  monsterList->Foreach([](std::shared_ptr<Monster>& m) {
    // The same filter as killAllVisibleMonster, but enemies out of sight die too.
    if (m && isEnemy(*m) && m->roleDb && m->roleDb->bKill) m->dead();
  });
}

// ---- the breakable loot -------------------------------------------------------------------------

void GameManager::updateDropItem(float dt) {
  leftDropTime -= dt;
  if (leftDropTime > 0) return;
  // Restarted before the checks, so a failed roll also waits the full interval for its next
  // chance.
  leftDropTime = kLootInterval;
  // No loot class on the map, or none to make it with: no roll.
  if (fireId.empty() || !db::get_role_db(fireId) || !fireCreateFun_) return;
  // Luck scales the rate: fireRate 0.2 with luck 1.5 rolls with 0.3. Without a hero the rate is
  // used unchanged.
  const float luck = hero ? hero->luckValue : 1;
  if (!Tools::randomEnable(fireRate * luck)) return;
  auto loot = fireCreateFun_(fireId);
  if (!loot) return;
  // This loot does not come through newMonster, so it has to be counted here.
  totalMonsterCount += 1;
  platform::Vector2 d;
  if (isTaFangMode) {
    d = QFMath::randomOnUnitCircle();
  } else {
    const platform::Vector2 facing = hero ? hero->lookFacing : platform::Vector2::right();
    // Outside tower defence the loot lies ahead of the hero: facing right, the direction falls
    // between -30 and 30 degrees. In tower defence it can be any direction.
    d = rotatedDegrees(facing, static_cast<float>(QFMath::random(-kLootSpread, kLootSpread)));
  }
  // Just outside the visible screen.
  loot->setBornPosition(rayExit(d, GameMap::screenRect) + d * kLootOutside);
  monsterList->Add(loot);
}
