// The entity lists, the bullet and weapon factories and the distance query over the monsters.
#include <fmt/format.h>

#include "battle/actors/Monster.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityBulletLine.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/entity/EntityWeapon.h"
#include "battle/entity/RoleType.h"
#include "framework/core/PoolManager.h"
#include "framework/data/db.h"
#include "platform/core/Log.h"

namespace {
// Creates the lists that hold live monsters, bullets and drop items, fills new bullets and weapons
// from class tables, and searches the monsters by distance. Each list pairs an update callback
// with a removal callback that hands the entity back to its pool or disposes it. createLists has
// to run first: without bulletList a bullet is still returned but joins no list, and a search
// finds nothing.
constexpr const char* kUnknownBulletClass = "未知子弹class Id";
// Slots of the distance query: one per 0.01 units, so the query reaches 10.24 units.
constexpr float kSlotsPerUnit = 100;
}  // namespace

void GameManager::createLists() {
  monsterList = std::make_unique<ForeachContainer<std::shared_ptr<Monster>>>(
      [](std::shared_ptr<Monster>& m) { m->Update(deltaTime); },
      [](std::shared_ptr<Monster>& m) {
        // The total falls for both ways out, so a monster that is disposed counts the same as one
        // that goes back to the pool.
        totalMonsterCount -= 1;
        if (m->destoryWhenRemove)
          m->dispose();
        else
          PoolManager::Inst().put(m);
      });
  bulletList = std::make_unique<ForeachContainer<std::shared_ptr<EntityBullet>>>(
      [](std::shared_ptr<EntityBullet>& b) { b->Update(deltaTime); },
      [](std::shared_ptr<EntityBullet>& b) { PoolManager::Inst().put(b); });
  dropItemList = std::make_unique<ForeachContainer<std::shared_ptr<EntityDropItem>>>(
      [](std::shared_ptr<EntityDropItem>& d) { d->Update(deltaTime); },
      [this](std::shared_ptr<EntityDropItem>& d) {
        // This has to run before the pool gets the item, because it still reads the type and the
        // ring indices stored in it.
        onDropItemRemoved(*d);
        PoolManager::Inst().put(d);
      });
}

std::shared_ptr<EntityBullet> GameManager::createBullet(const std::string& bulletId, EntityShooter& shooter,
                                                        const DataBullet& data, EntityRole* attacker, int mode) {
  auto row = db::get_bullet_db_map().get(bulletId);
  // A bullet without a row uses class 0, so it is built by slot 0 if that slot is filled.
  const int classId = row ? row->classId : 0;
  std::shared_ptr<EntityBullet> bullet;
  const bool inTable = classId >= 0 && classId < kBulletSlots && classId < static_cast<int>(bltCreateFuns.size());
  if (inTable && bltCreateFuns[static_cast<size_t>(classId)]) bullet = bltCreateFuns[static_cast<size_t>(classId)](bulletId);
  if (!bullet) {
    // An empty slot or a negative id is as unknown as one past the table.
    platform::log::error(fmt::format("{}{}", kUnknownBulletClass, classId));
    // The caller dereferences the result at once, so an unknown class falls back to a plain pooled
    // bullet under the same id.
    bullet = PoolManager::Inst().get<EntityBullet>(PoolId::Bullet, bulletId);
  }
  // Shooter, attacker, data, direction and scale are all set before onInit, so it can rely on
  // them. The bullet joins the list last, when it is fully set up.
  bullet->setShooter(&shooter);
  bullet->setAttacker(attacker);
  bullet->resetData(data, mode);
  bullet->shotDir = shooter.shooterData ? shooter.shooterData->shotDir : WeaponShotDir::Target;
  bullet->shooterUpFlag = shooter.currentUpFlag;
  // The attacker's range value also scales the bullet: a bulletScale of 1.5 and a rangeValue of
  // 1.2 give 1.8. Without an attacker the factor is 1.
  bullet->setBornScale(data.bulletScale * (attacker ? attacker->rangeValue : 1));
  bullet->onInit();
  if (bulletList) bulletList->Add(bullet);
  return bullet;
}

// Links skip the class table and come straight from their own pool id. Unlike createBullet, this
// sets neither shooterUpFlag nor a born scale. They share bulletList, so the same callbacks update
// and release them.
std::shared_ptr<EntityBulletLine> GameManager::createBulletLink(const std::string& bulletId, EntityShooter& shooter,
                                                                const DataBullet& data, EntityRole* attacker,
                                                                int mode) {
  auto line = PoolManager::Inst().get<EntityBulletLine>(PoolId::BulletLink, bulletId);
  line->setShooter(&shooter);
  line->setAttacker(attacker);
  line->resetData(data, mode);
  line->shotDir = shooter.shooterData ? shooter.shooterData->shotDir : WeaponShotDir::Target;
  line->onInit();
  if (bulletList) bulletList->Add(line);
  return line;
}

std::shared_ptr<EntityWeapon> GameManager::createWeapon(int classId, const std::string& id) {
  // A class outside the table falls back to slot 0, but an empty slot inside it is not replaced
  // and gives null.
  const int slot = classId >= 0 && classId < kWeaponSlots ? classId : 0;
  if (slot >= static_cast<int>(weaponCreateFuns.size()) || !weaponCreateFuns[static_cast<size_t>(slot)]) return nullptr;
  return weaponCreateFuns[static_cast<size_t>(slot)](id);
}

// Finds up to count monsters within the radius without a sort: each one is written to the slot of
// its distance, then the slots are read in order. A distance of 3.257 goes to slot 325. Monsters
// in the same slot overwrite each other and the one nearest the front of the list stays, so the
// result can hold fewer than count. The pointers in outList are not owned.
void GameManager::findNearestMonster(platform::Vector2 center, float radius, int count, std::vector<EntityRole*>& outList,
                                     const std::unordered_set<EntityRole*>* except, bool bFron) {
  outList.clear();
  if (count < 1 || !monsterList) return;
  // The slot array is a member reused by each call, so pointers from the last search must go
  // first.
  sortMonsterList.fill(nullptr);
  const auto& monsters = monsterList->getList();
  for (size_t k = monsters.size(); k-- > 0;) {
    Monster* m = monsters[k].get();
    if (!m || m->isDead || m->type != RoleType::Enemy || !m->isFindable()) continue;
    if (except && except->count(m)) continue;
    const float d = platform::Vector2::distance(m->position(), center);
    if (d > radius) continue;
    const auto slot = static_cast<size_t>(d * kSlotsPerUnit);
    // A monster inside a large radius but past the last slot is left out.
    if (slot < sortMonsterList.size()) sortMonsterList[slot] = m;
  }
  const int n = static_cast<int>(sortMonsterList.size());
  for (int i = 0; i < n && static_cast<int>(outList.size()) < count; ++i) {
    // With bFron the slots are read from the nearest up; without it from the last slot down, which
    // yields the farthest monsters first.
    Monster* m = sortMonsterList[static_cast<size_t>(bFron ? i : n - 1 - i)];
    if (m) outList.push_back(m);
  }
}

// The spawners come with the spawners: until then there is no day and no wave.
int GameManager::dayIndex() { return Inst && Inst->monCreaterDayNight ? Inst->monCreaterDayNight->curWaveIdx : 0; }
// Without a spawner this gives -1, whereas dayIndex gives 0.
int GameManager::waveIndex() const { return monCreater ? monCreater->curWaveIdx : -1; }
