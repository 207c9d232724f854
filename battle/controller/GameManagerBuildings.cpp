// The tower factory and the building registry (towers, traps, the plane and the boat), the build
// button of tower defence and the objects the map row places at the start.
#include <fmt/format.h>

#include <algorithm>

#include "battle/actors/Hero.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/entity/EntityTower.h"
#include "battle/entity/PhyMask.h"
#include "battle/entity/RoleType.h"
#include "battle/world/GameMap.h"
#include "framework/core/SkillStruct.h"
#include "framework/core/PoolManager.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Tilemap.h"

namespace {
// Tower classes that do not start the defence: the shop and the class-1 tower.
constexpr int kNoStartClass1 = 1;
constexpr int kShopClass = 9;
// A new tower keeps this far from every building.
constexpr float kBuildingGap = 0.4f;
// The ray to the right that finds a trap obstacle beside the cell.
constexpr float kObstacleReach = 0.3f;
constexpr int kPlaneGroup = 2;
constexpr int kBoatGroup = 3;

std::shared_ptr<EntityBuilding> firstOfGroup(const std::vector<std::shared_ptr<EntityBuilding>>& list, int gid) {
  for (const auto& b : list)
    if (b && b->roleDb && b->roleDb->gid == gid) return b;
  return nullptr;
}
}  // namespace

std::shared_ptr<EntityTower> GameManager::createTower(const std::string& id) {
  auto row = db::get_role_db(id);
  if (!row) {
    platform::log::error(fmt::format("createTower: no role_db row for [{}]; nothing is built", id));
    return nullptr;
  }
  // A class without a tower kind (a wall class, an empty slot, beyond the table) builds nothing.
  const bool inTable = row->classId >= 0 && row->classId < kTowerSlots;
  const size_t slot = inTable ? static_cast<size_t>(row->classId) : 0;
  if (!inTable || slot >= towerCreateFuns.size() || !towerCreateFuns[slot]) {
    platform::log::error(fmt::format("createTower: no tower class {} for [{}]; nothing is built", row->classId, id));
    return nullptr;
  }
  auto tower = towerCreateFuns[slot](id);
  if (!tower) return nullptr;
  if (row->classId != kNoStartClass1 && row->classId != kShopClass) isTaFangStart = true;
  buildingList.push_back(tower);
  return tower;
}

bool GameManager::createTowerUnderHero(const std::string& id) {
  if (!hero || !map) return false;
  auto* tiles = map->tilemap.get();
  // 1. A cell that holds a tile is no building ground.
  const platform::Vector3Int cell = tiles ? tiles->worldToCell(hero->positionV3()) : platform::Vector3Int{};
  if (tiles && tiles->hasTile(cell)) return false;
  const platform::Vector2 c = tiles ? tiles->getCellCenterWorld(cell).xy() : hero->position();
  // 2.
  for (const auto& b : buildingList)
    if (b && platform::Vector2::distance(b->position(), c) < kBuildingGap) return false;
  // 3. A ray that starts inside an obstacle hits it too.
  if (platform::physics::Physics2D::raycast(c, platform::Vector2::right(), kObstacleReach, PhyMask::TrapObs()))
    return false;
  // 4.
  auto tower = createTower(id);
  if (!tower) return false;
  tower->setBornPosition(c);
  tower->initTowerDir();
  for (const auto& skillId : towerSkillRecord) {
    auto skill = BattleSeams::getSkill(skillId);
    if (skill && std::find(skill->includeTower.begin(), skill->includeTower.end(), id) != skill->includeTower.end())
      tower->addSkill(skillId);
  }
  return true;
}

std::shared_ptr<EntityTower> GameManager::createTowerFromPrefab(const std::string& id, platform::GameObject* view) {
  auto tower = createTower(id);
  if (!tower) return nullptr;
  if (view) {
    const platform::Vector3 p = view->transform()->localPosition();
    tower->setBornPosition(p.xy());
    tower->bLoaded = false;
    tower->OnPrefabLoaded(view);
  }
  return tower;
}

void GameManager::removeTower(EntityBuilding& building) {
  auto it = std::find_if(buildingList.begin(), buildingList.end(), [&](const auto& b) { return b.get() == &building; });
  if (it == buildingList.end()) return;
  auto held = *it;
  buildingList.erase(it);
  held->dispose();
}

std::shared_ptr<EntityBuilding> GameManager::getPlane() const { return firstOfGroup(buildingList, kPlaneGroup); }
std::shared_ptr<EntityBuilding> GameManager::getBoat() const { return firstOfGroup(buildingList, kBoatGroup); }

void GameManager::refullAllTower() {
  if (!isTaFangMode) return;
  for (auto& b : buildingList) {
    if (!b) continue;
    if (b->isDead)
      b->revive(1);
    else
      b->fullHp(1);
  }
}

void GameManager::createMapItem(const std::vector<std::string>& data) {
  if (data.size() != 3) return;
  const std::string& id = data[0];
  auto row = db::get_role_db(id);
  if (!row) {
    platform::log::error(fmt::format("createMapItem: no role_db row for [{}]; the entry is skipped", id));
    return;
  }
  const platform::Vector2 at{Tools::safeParseFloat(data[1]), Tools::safeParseFloat(data[2])};
  if (row->type == RoleType::Building) {
    if (auto tower = createTower(id)) tower->setBornPosition(at);
    return;
  }
  auto item = PoolManager::Inst().get<EntityDropItem>(PoolId::DropItem, row->prefab);
  item->type = EntityDropType::Skill;
  item->setBornPosition(at);
  item->skillId = row->skillId;
  item->start();
  totalDropItemCount += 1;
  dropItemList->Add(item);
}

void GameManager::createMapObject() {
  if (!mapDb) return;
  // The fields "mapObj" + n of the row type, in order.
  using Row = db_d::map_db;
  static constexpr decltype(&Row::mapObj1) kFields[] = {&Row::mapObj1, &Row::mapObj2, &Row::mapObj3, &Row::mapObj4,
                                                        &Row::mapObj5, &Row::mapObj6, &Row::mapObj7};
  for (auto field : kFields) createMapItem((*mapDb).*field);
}
