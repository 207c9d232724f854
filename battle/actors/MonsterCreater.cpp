/*
 * Turns wave tables into timed spawn orders and releases them through the onCreate callback.
 * nextWave copies the wave's rows, and resetList makes pooled orders from them. update advances
 * curWaveTime and runs the list pass, in which onItemForeach lets each order wait, spawn or leave.
 * When waveKillCount reaches its target, update moves on to the next wave with free time, during
 * which the spawning clock stands still. The rule for spawn points is chosen once, from the map
 * mode.
 */
#include "battle/actors/MonsterCreater.h"

#include <fmt/format.h>

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuilding.h"
#include "framework/core/MSG.h"
#include "framework/core/Pool.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/QFMath.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/core/Log.h"
#include "platform/pathfinding/PathfindingWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Tilemap.h"

namespace {
using MoveType = SkillStruct::MonsterMoveType;
// Has to reach beyond the spawn rectangle from the screen centre, or edgePoint finds no crossing
// and returns (0, 0).
constexpr float kRayLength = 100;
constexpr float kGroupStep = 0.01f;
constexpr float kMarchSpread = 0.6f;
// Degrees to either side of the hero's average direction, so forest spawns cover 200 of the 360
// degrees and leave out those behind.
constexpr float kForestSpread = 100;
constexpr float kCorridorHalfHeight = 5.12f;
constexpr float kTowerDefenceReach = 10;
constexpr float kWallGap = 5;
// Steps pushing a spawn point outwards stop after this many (a point deep inside walls or tiles).
constexpr int kMaxPushSteps = 200;
// The path preview follows the new orders by a moment.
constexpr float kPathPreviewDelay = 0.1f;

const std::vector<float> empty_pos;

// Positive degrees turn counter-clockwise: (1, 0) turned by 90 becomes (0, 1).
platform::Vector2 rotatedDegrees(platform::Vector2 v, float degrees) {
  const float r = degrees * platform::kDeg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

// Moves `p` outward from the screen centre in 1-unit steps while `inside(p)` holds.
template <class F>
platform::Vector2 pushOutward(platform::Vector2 p, F inside) {
  // The test comes before each step, so a free point is returned unmoved. When the step limit runs
  // out, the point is returned even if it is still inside.
  for (int i = 0; i < kMaxPushSteps && inside(p); ++i) {
    platform::Vector2 dir = (p - GameMap::center.xy()).normalized();
    // A point exactly on the centre has no outward direction; without this fallback it would never
    // move.
    if (dir.magnitude() == 0) dir = platform::Vector2::right();
    p += dir;
  }
  return p;
}
}  // namespace

// ---- the orders all spawners share --------------------------------------------------------------

MonsterCreaterBase::MonsterCreaterBase(MonsterCreateFrom from) : from_(from) {
  // The callback captures this, so it is tied to this one object; dispose removes it again.
  createList.onForeach = [this](std::shared_ptr<CreateItem>& item) { return onItemForeach(item); };
}

MonsterCreaterBase::~MonsterCreaterBase() = default;

void MonsterCreaterBase::clear() {
  for (auto& item : createList) {
    item->data3.clear();
    Pool::Inst().putByKey(kOrderPoolKey, std::move(item));
  }
  // The orders now belong to the pool, so the list must let go of them before they are handed out
  // again.
  createList.clear();
}

// Pending orders are dropped, not played out. clear is virtual, so the wave spawner loses its
// named entry points here as well.
void MonsterCreaterBase::stop() {
  clear();
  isStop = true;
}

void MonsterCreaterBase::dispose() {
  clear();
  createList.onForeach = nullptr;
}

std::vector<db_d::monster_wave_db> MonsterCreaterBase::copyWaveRows(const std::string& waveId) {
  std::vector<db_d::monster_wave_db> rows;
  if (const auto* list = db::get_monster_wave_db_map().get(waveId).get())
    for (const auto& row : *list)
      if (row) rows.push_back(*row);
  return rows;
}

// Handles one order per call: Contine keeps it, Remove takes it out, Break ends the pass for this
// frame. An order with count 3, createTime 2 and deltaTime 0.5 spawns at 2, 2.5 and 3 and leaves
// the list with the third monster.
ForeachFunResult MonsterCreaterBase::onItemForeach(std::shared_ptr<CreateItem>& item) {
  if (curWaveTime < item->createTime) return ForeachFunResult::Contine;
  // No hero yet (the start's step-0 update): the order stays due for the first running frame.
  if (!GameManager::Inst || !GameManager::Inst->hero) return ForeachFunResult::Break;
  // At the cap the whole pass ends, not just this order. Nothing has been changed yet, so the
  // order stays due and is tried again in the next pass.
  if (GameManager::cur_max_random_mon_count <= static_cast<float>(GameManager::totalMonsterCount))
    return ForeachFunResult::Break;
  item->count -= 1;
  if (bSkipCreate) {
    // Skipping discards the complete order when its first monster falls due, including those that
    // would have come later.
    item->count = 0;
  } else {
    if (onCreate) onCreate(*item, from_);
    if (item->count > 0) {
      // Counts on from the planned time, not from the current one, so an order held up by the cap
      // catches up with one monster per pass.
      item->createTime += item->deltaTime;
      return ForeachFunResult::Contine;
    }
  }
  item->data3.clear();
  Pool::Inst().putByKey(kOrderPoolKey, std::move(item));
  return ForeachFunResult::Remove;
}

MonsterCreaterBase::CreateItem& MonsterCreaterBase::addOrder() {
  // A pooled order still holds the values of its last use, so it is overwritten with defaults
  // before it is listed.
  auto item = Pool::Inst().getByKey<CreateItem>(kOrderPoolKey);
  *item = CreateItem{};
  createList.push_back(item);
  // The reference is to the order itself and not to its slot in the list, so it stays valid when
  // more orders are appended.
  return *item;
}

MonsterCreaterBase::CreateItem* MonsterCreaterBase::addCountOrder(db_d::monster_wave_db& row, const std::vector<float>& startPos) {
  if (row.count <= 0) return nullptr;
  CreateItem& o = addOrder();
  // Drawn once per order, so all monsters of the row share the same id.
  o.monsterId = Tools::randomFromArr(row.monsterIdList);
  o.count = row.count;
  o.createTime = row.startTime;
  o.deltaTime = row.deltaTime;
  o.startPos = startPos;
  o.data3 = row.pointName;
  o.monsterType = MoveType::Follow;
  return &o;
}

void MonsterCreaterBase::addRowOrders(db_d::monster_wave_db& row, const std::vector<float>& startPos) {
  addCountOrder(row, startPos);
  addGroupOrders(row);
}

void MonsterCreaterBase::addGroupOrders(db_d::monster_wave_db& row) {
  if (row.groupIdList.empty()) return;
  // One group is drawn each time the orders are built, so replaying a wave may bring a different
  // group.
  const std::string groupId = Tools::randomFromArr(row.groupIdList);
  const auto* group = db::get_monster_group_db_map().get(groupId).get();
  if (!group) {
    platform::log::error(fmt::format("spawner: wave [{}] names group [{}] without rows", row.id, groupId));
    return;
  }
  int j = 0;
  for (const auto& g : *group) {
    if (!g) continue;
    CreateItem& o = addOrder();
    o.monsterId = g->monsterId;
    o.monsterType = static_cast<MoveType>(g->monsterType);
    o.startPos = g->startPos;
    o.destPos = g->destPos;
    o.bArrow = g->bArrow;
    o.data3 = g->pointName;
    o.count = 1;
    // j counts only the rows that exist, so the delays have no gaps: with startTime 5 the orders
    // fall due at 5, 5.01 and 5.02.
    o.createTime = row.startTime + static_cast<float>(j++) * kGroupStep;
  }
}

// ---- the wave spawner ---------------------------------------------------------------------------

MonsterCreater::MonsterCreater(platform::render::Camera* camera, const std::string& levelId_)
    : MonsterCreaterBase(MonsterCreateFrom::Wave), levelId(levelId_) {
  // 2. Half the screen's world size, one unit more on each axis.
  platform::Vector3 half{0.5f, 0.5f, 0.5f};
  if (camera) half = (camera->viewportToWorldPoint({1, 1, 0}) - camera->viewportToWorldPoint({0, 0, 0})) * 0.5f;
  // With a view 10 units wide, half.x is 5, so max.x is 6 and min.x is -6. Both are offsets from
  // the screen centre, not world positions.
  max = half + platform::Vector3{1, 1, 1};
  min = -max;
  // 3.
  if (const auto* rows = db::get_level_db_map().get(levelId).get())
    for (const auto& row : *rows)
      if (row) waveInfoList.push_back(*row);
  // Construction carries on: nextWave then finds index 0 past the end of the list and stops the
  // spawner at once.
  if (waveInfoList.empty()) platform::log::error(fmt::format("MonsterCreater: level [{}] has no waves", levelId));
  // 4.
  choosePosGetter();
  // 5.
  nextWave(false);
}

// The chosen lambdas capture this, so posGetter must not be called after the spawner is gone.
void MonsterCreater::choosePosGetter() {
  const int mode = GameManager::mapDb ? GameManager::mapDb->mode : 0;
  switch (mode) {
    case 0:
      if (GameManager::mapDb && GameManager::mapDb->bTuShuGuan)
        posGetter = [this] { return getRandomCreataPoint_tushuguan(); };
      else
        posGetter = [this] { return getRandomCreataPoint_shenlin(); };
      break;
    case 1:
      posGetter = [this] { return getRandomCreataPoint_tafang(); };
      break;
    case 3:
      posGetter = [this] { return getRandomCreataPoint_customTafang(); };
      break;
    default:
      // A mode without its own rule takes the forest rule.
      if (mode != 2) platform::log::error(fmt::format("MonsterCreater: map mode {} has no spawn rule; the forest rule is used", mode));
      posGetter = [this] { return getRandomCreataPoint_shenlin(); };
      break;
  }
}

// Advances the index first and then loads that wave. Past the last row it stops the spawner, and
// the index stays equal to the number of waves.
void MonsterCreater::nextWave(bool freeTime) {
  // 1.
  curWaveIdx += 1;
  if (curWaveIdx >= static_cast<int>(waveInfoList.size())) {
    isStop = true;
    if (GameManager::Inst) GameManager::Inst->onFreeTimeOver();
    return;
  }
  // 2.
  const db_d::level_db& row = waveInfoList[static_cast<size_t>(curWaveIdx)];
  waveFinishCount = row.finishCount;
  waveList = copyWaveRows(row.waveId);
  if (waveList.empty()) platform::log::error(fmt::format("MonsterCreater: wave [{}] has no spawn rows", row.waveId));
  // Must be zero before resetList runs, because that leaves out rows whose startTime lies before
  // the current wave time.
  curWaveTime = 0;
  isFreeTime = freeTime;
  // The pause length is read from the row of the wave just finished, not the one about to start.
  // The first wave has no predecessor and gets 0.
  leftNextWaveTime = freeTime && curWaveIdx > 0 ? static_cast<float>(waveInfoList[static_cast<size_t>(curWaveIdx - 1)].deltaTime) : 0;
  if (GameManager::Inst) GameManager::Inst->onFreeTime(isFreeTime);
  waveKillCount = 0;
  resetList();
}

void MonsterCreater::resetToWave(int idx) {
  // nextWave adds one before it loads, so the index is set one short: for idx 3 it becomes 2 here
  // and 3 there.
  curWaveIdx = idx - 1;
  nextWave(false);
}

void MonsterCreater::update(float dt) {
  if (isStop) return;
  if (isFreeTime) {
    leftNextWaveTime -= dt;
    if (leftNextWaveTime <= 0) {
      isFreeTime = false;
      if (GameManager::Inst) GameManager::Inst->onFreeTime(false);
    }
    // The frame that ends the free time also returns here, so the wave clock starts with the next
    // update.
    return;
  }
  curWaveTime += dt;
  createList.DoForeach();
  // The kill target alone ends a wave, whether or not orders are pending; resetList discards those
  // when the next wave loads.
  if (waveKillCount >= waveFinishCount) nextWave(true);
}

void MonsterCreater::resetList() {
  clear();
  for (auto& row : waveList) {
    if (row.startTime < curWaveTime) continue;
    const float r = QFMath::random(0.0f, 360.0f);
    // Remembers where this row's orders begin, so the dead mode loop below reads only the ones
    // just added.
    const size_t first = createList.size();
    // A row of another type than 0 marches in as one group.
    if (CreateItem* o = addCountOrder(row, empty_pos); o && row.type != 0) {
      o->monsterType = MoveType::RandLine;
      o->data1 = r;
      // The radius grows with the square root of the count, which keeps the area per monster
      // constant: 25 monsters give 5 * 0.6 = 3, and 100 give 6.
      o->data2 = std::sqrt(static_cast<float>(row.count)) * kMarchSpread;
    }
    addGroupOrders(row);
    if (GameManager::isDeadMode) {
      for (size_t i = first; i < createList.size(); ++i)
        if (!createList[i]->data3.empty()) allPoints.insert(createList[i]->data3);
    }
  }
  if (allPoints.empty()) return;
  // Cancels a preview still waiting from earlier orders, so only one timer is pending at a time.
  stopPathPreview();
  pathTimer_ = Timer::callLater(kPathPreviewDelay, [this] { showPathPoint(); }, GameManager::Inst);
}

void MonsterCreater::stopPathPreview() {
  if (pathTimer_) pathTimer_->stop();
  pathTimer_.reset();
}

// The timer's callback holds a plain this pointer, so the timer has to be stopped before the
// object goes.
MonsterCreater::~MonsterCreater() { stopPathPreview(); }

void MonsterCreater::showPathPoint() {
  auto* gm = GameManager::Inst;
  if (isDisposed || !gm || !gm->map) return;
  EntityBuilding* core = BattleSeams::towerDeadBase();
  auto paths = platform::pathfinding::PathfindingWorld::current();
  for (const auto& name : allPoints) {
    const platform::Vector2 entry = gm->map->findGroupPoint(name);
    QFEventDispatcher::DispatchEventImm(MSG::ADD_ARROW_FIXED, entry);
    // Without the core building or a grid there is no path to show, only the entry arrows.
    if (!core || !paths) continue;
    onPathDelegate(paths->findPath({entry.x, entry.y, 0}, core->positionV3()));
  }
}

void MonsterCreater::onPathDelegate(const platform::pathfinding::Path& path) {
  auto* gm = GameManager::Inst;
  // A path of two nodes or fewer has nothing between its ends, and the iterator range below needs
  // both ends to exist.
  if (isDisposed || !gm || path.nodePositions.size() < 3) return;
  // The ends are the entry and the building themselves.
  std::vector<platform::Vector3> inner(path.nodePositions.begin() + 1, path.nodePositions.end() - 1);
  gm->showPath(inner);
}

void MonsterCreater::clear() {
  MonsterCreaterBase::clear();
  allPoints.clear();
}

void MonsterCreater::dispose() {
  isDisposed = true;
  stopPathPreview();
  MonsterCreaterBase::dispose();
}

platform::Vector2 MonsterCreater::getRandomCreataPoint() const {
  if (posGetter) return posGetter();
  return GameMap::center.xy();
}

const db_d::level_db* MonsterCreater::lastWaveDb() const {
  // The index can equal the list size after the last wave; the row before it still exists, so that
  // case is allowed.
  if (curWaveIdx < 1 || curWaveIdx > static_cast<int>(waveInfoList.size())) return nullptr;
  return &waveInfoList[static_cast<size_t>(curWaveIdx - 1)];
}

void MonsterCreater::debug_AddOne(const std::string& id) {
  auto row = db::get_role_db(id);
  if (!row) return;
  // The spawner may be gone when the view arrives: the battle's current one is asked then.
  ResLoader::loadRes<platform::PrefabAsset>(row->prefab, [id](std::shared_ptr<platform::PrefabAsset>) {
    auto* gm = GameManager::Inst;
    MonsterCreater* self = gm ? gm->monCreater.get() : nullptr;
    if (!self || self->isDisposed || !self->onCreate) return;
    // Goes straight to onCreate from the stack, bypassing the order list, the monster cap and the
    // pool.
    CreateItem item;
    item.monsterId = id;
    item.count = 1;
    item.monsterType = MoveType::Follow;
    self->onCreate(item, MonsterCreateFrom::Wave);
  });
}

// ---- spawn-point rules --------------------------------------------------------------------------

platform::Vector2 MonsterCreater::edgePoint(platform::Vector2 dir) {
  const platform::Vector2 c = GameMap::center.xy();
  platform::Vector2 p{0, 0};
  // The ray is dir times 100, so dir should be about unit length for the reach to hold.
  if (!QFMath::segment_rect(c, c + dir * kRayLength, GameMap::screenMonsterCreateOutSide, p)) return {0, 0};
  return p;
}

platform::Vector2 MonsterCreater::offTiles(platform::Vector2 p) {
  auto* gm = GameManager::Inst;
  auto* tiles = gm && gm->map ? gm->map->tilemap.get() : nullptr;
  if (!tiles) return p;
  return pushOutward(p, [&](platform::Vector2 q) { return tiles->hasTile(tiles->worldToCell({q.x, q.y, 0})); });
}

platform::Vector2 MonsterCreater::getRandomCreataPoint_shenlin() const {
  // Without a hero the spawn arc is centred on the right.
  const platform::Vector2 avg = GameManager::Inst && GameManager::Inst->hero ? GameManager::Inst->hero->avgDir : platform::Vector2::right();
  // A monster born in a wall block stays caught on the seam of two tiles, out of everyone's reach.
  return offTiles(edgePoint(rotatedDegrees(avg, QFMath::random(-kForestSpread, kForestSpread))));
}

platform::Vector2 MonsterCreater::getRandomCreataPoint_tushuguan() const {
  const float x = GameMap::center.x + (QFMath::randomBool() ? min.x : max.x);
  // x is relative to the screen centre, while y is a plain world height between -5.12 and 5.12.
  return {x, QFMath::random(-kCorridorHalfHeight, kCorridorHalfHeight)};
}

// While the hero is within 10 units of the world origin, monsters come from any direction; farther
// out the forest rule applies. Either point is then moved outward in unit steps while it is less
// than 5 units from the wall.
platform::Vector2 MonsterCreater::getRandomCreataPoint_tafang() const {
  auto* gm = GameManager::Inst;
  if (!gm || !gm->hero || !gm->hero->bLoaded) return {0, 0};
  platform::Vector2 p = gm->hero->position().magnitude() > kTowerDefenceReach ? getRandomCreataPoint_shenlin()
                                                                               : edgePoint(QFMath::randomOnUnitCircle());
  if (auto wall = gm->wall) {
    const platform::Vector2 at = wall->position();
    p = pushOutward(p, [&](platform::Vector2 q) { return platform::Vector2::distance(q, at) < kWallGap; });
  }
  return p;
}

platform::Vector2 MonsterCreater::getRandomCreataPoint_customTafang() const {
  return offTiles(edgePoint(QFMath::randomOnUnitCircle()));
}
