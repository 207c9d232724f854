// Experience and levels, the battle-local items, sapphires, the drop items with the map's item
// rings, and the potions.
#include <fmt/format.h>

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/entity/EntityWater.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/MSG.h"
#include "framework/core/PoolManager.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/QFMath.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/game_cnf.h"
#include "framework/ui/mgrAlert.h"
#include "platform/core/Log.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrRole.h"
#include "progression/quest/mGoal.h"

namespace {
// Keeps the economy of a battle: experience and levels, items held for this battle, drops on the
// ground and active potions. Gains and costs only change the counters and set bItemDirty;
// updateItemChange later turns that into one batched refresh. Map drops are tracked per row, ring
// and sector in drop_item_count_record: refreshMapDropItem fills the rings up to their counts, and
// onDropItemRemoved frees the cell again.
constexpr const char* kSapphireItem = "15";
constexpr const char* kNoExpTip = "21";
constexpr float kFlushInterval = 0.2f;
constexpr int kMaxExpDrops = 600;
constexpr const char* kNoPotionLog = "尚未实现药水:";
constexpr const char* kHealPotion = "6";
constexpr int kSectors = 8;
constexpr float kSectorAngle = 0.7853982f;

constexpr const char* kExpRedView = "Assets/Game/res/prefab/ExpRed.prefab";
constexpr const char* kExp2View = "Assets/Game/res/prefab/Exp2.prefab";
constexpr const char* kExp1View = "Assets/Game/res/prefab/Exp1.prefab";
// Views of the types 1 to 9.
constexpr const char* kDropViews[] = {
    "Assets/Game/res/prefab/ItemCoin.prefab",  "Assets/Game/res/prefab/ItemDiamond.prefab",
    "Assets/Game/res/prefab/ItemHp.prefab",    "Assets/Game/res/prefab/ItemPickup.prefab",
    "Assets/Game/res/prefab/ItemBox1.prefab",  "Assets/Game/res/prefab/ItemBox2.prefab",
    "Assets/Game/res/prefab/ItemBox3.prefab",  "Assets/Game/res/prefab/ItemSkill.prefab",
    "Assets/Game/res/prefab/ItemSkill.prefab",
};

void showNoExpTip() { mgrAlert::alertText(mgrLanguage::get(kNoExpTip)); }

// [item id, count] of a cost field; false unless it holds two texts.
bool costPair(const std::vector<std::string>& field, std::string& itemId, int& count) {
  if (field.size() != 2) return false;
  itemId = field[0];
  count = static_cast<int>(Tools::safeParseFloat(field[1]));
  return true;
}
}  // namespace

// ---- experience -----------------------------------------------------------------------------------

void GameManager::addExp(float exp) {
  // The amount is banked before any mode check, so experience gained while the wall stands or
  // before a role change is kept and can count towards a later level.
  curExp += exp;
  bItemDirty = true;
  if (isTaFangMode) {
    // Experience is the build currency while a wall stands.
    if (wall) return;
    if (!hero || !hero->changedRole) {
      mgrRole::alertRoleShopPanel();
      return;
    }
  }
  tryLevelUp();
}

// Gains at most one level per call and carries the rest over: with maxExp 100, 130 experience
// leaves 30 towards the next level. While the level-up panel is open nothing is taken, so the
// surplus waits for a later call. A maxExp of zero or less means no levels.
void GameManager::tryLevelUp() {
  if (maxExp <= 0 || curExp < maxExp || BattleSeams::levelUpOpen()) return;
  lastExpLevel = curExpLevel;
  curExpLevel += 1;
  // The old threshold has to be subtracted before the next line replaces it with that of the new
  // level.
  curExp -= maxExp;
  maxExp = BattleSeams::getExpValue(curExpLevel);
  if (hero) hero->addExpSkill(curExpLevel);
  BattleSeams::alertSkillPanel(-1);
  const std::string roleId = hero && hero->roleDb ? hero->roleDb->id : heroId;
  mGoal::commit(ACTION_ID::LEVEL_ROLE, curExpLevel, roleId, GOAL_COMMIT_MODE::BIGGER);
  mGoal::commit(ACTION_ID::LEVEL_MAP, curExpLevel, mapId_, GOAL_COMMIT_MODE::BIGGER);
  QFEventDispatcher::DispatchEvent(MSG::ROLE_LEVEL_UP);
}

bool GameManager::enoughExp(int value) { return curExp >= static_cast<float>(value); }

bool GameManager::costExp(int value) {
  if (!enoughExp(value)) {
    showNoExpTip();
    return false;
  }
  curExp -= static_cast<float>(value);
  bItemDirty = true;
  return true;
}

// ---- battle-local items ---------------------------------------------------------------------------

void GameManager::addItem(const std::string& itemId, int count) {
  if (count <= 0) return;
  bItemDirty = true;
  item_date[itemId] += count;
}

bool GameManager::costItem(const std::string& itemId, int count) {
  // A cost of zero or less counts as paid, even for an item that was never held.
  if (count <= 0) return true;
  auto it = item_date.find(itemId);
  if (it == item_date.end()) return false;
  bItemDirty = true;
  if (it->second < count) return false;
  it->second -= count;
  return true;
}

int GameManager::getItemCount(const std::string& itemId) const {
  auto it = item_date.find(itemId);
  return it == item_date.end() ? 0 : it->second;
}

// Checks the experience first, then both item fields, and stops at the first shortage, so at most
// one tip is shown. A field that isn't an id and count pair costs nothing.
bool GameManager::enoughLvup(const db_d::building_up_db& data, bool bTip) {
  if (!enoughExp(data.costExp)) {
    if (bTip) showNoExpTip();
    return false;
  }
  for (const auto* field : {&data.costItem1, &data.costItem2}) {
    std::string itemId;
    int count = 0;
    if (!costPair(*field, itemId, count) || getItemCount(itemId) >= count) continue;
    if (bTip) mgrAlert::alertNoEnough(itemId);
    return false;
  }
  return true;
}

bool GameManager::costLvup(const db_d::building_up_db* data) {
  // Everything is checked before anything is taken, so a refused upgrade spends nothing. The costs
  // below can then ignore the results of costExp and costItem.
  if (!data || !enoughLvup(*data, true)) return false;
  costExp(data->costExp);
  for (const auto* field : {&data->costItem1, &data->costItem2}) {
    std::string itemId;
    int count = 0;
    if (costPair(*field, itemId, count)) costItem(itemId, count);
  }
  return true;
}

void GameManager::updateItemChange(float dt) {
  if (!bItemDirty) return;
  // The timer runs only while something is dirty, so changes within 0.2 seconds share one refresh.
  // After a quiet spell the first change still waits the full interval set by the last flush.
  leftUpdateExpTime -= dt;
  if (leftUpdateExpTime > 0) return;
  leftUpdateExpTime = kFlushInterval;
  bItemDirty = false;
  BattleSeams::confuseClickTryAlert();
  // Outside this mode the refresh ends here, with no event and no upgrade signs on buildings.
  if (!isTaFangMode) return;
  QFEventDispatcher::DispatchEvent(MSG::GAME_ITEM_CHANGE);
  const bool freeTime = monCreater && monCreater->isFreeTime;
  for (auto& building : buildingList)
    if (building) building->updatelvupSign(freeTime);
}

void GameManager::setTuposhi(int count) {
  if (count <= 0) return;
  totalTuPoShi += count;
  if (mItem::Inst) mItem::Inst->addItem(kSapphireItem, count, -1);
}

// ---- drop items -----------------------------------------------------------------------------------

std::shared_ptr<EntityDropItem> GameManager::createItem(EntityDropType type, float expCount, const std::string& param) {
  // expCount only chooses the view. The item's count and position are left to the caller, as
  // _refreshDropItemCount shows.
  const int t = static_cast<int>(type);
  std::string view;
  if (type == EntityDropType::Exp) {
    // The total covers drops of all types, but only experience is refused once it has passed the
    // limit.
    if (totalDropItemCount > kMaxExpDrops) return nullptr;
    // Saved experience takes priority: while savedExp is above zero each experience drop is red,
    // whatever its amount.
    view = savedExp > 0 ? kExpRedView : expCount >= db::game_cnf::exp_yellow_view ? kExp2View : kExp1View;
  } else if (t >= 1 && t <= 9) {
    view = kDropViews[t - 1];
  } else {
    platform::log::error(fmt::format("createItem: unkown type:{}", t));
    return nullptr;
  }
  // Checked before the pool is asked, so no item is taken out that no list would update or return.
  if (!dropItemList) return nullptr;
  auto item = PoolManager::Inst().get<EntityDropItem>(PoolId::DropItem, view);
  item->type = type;
  if (type == EntityDropType::CustomItem) item->itemId = param;
  if (type == EntityDropType::Skill) item->skillId = param;
  item->start();
  totalDropItemCount += 1;
  dropItemList->Add(item);
  return item;
}

void GameManager::refreshMapDropItem() {
  const auto* rows = db::get_map_drop_item_db_map().get(mapId_).get();
  if (!rows) return;
  // Counts only the rows that are present, so a null row uses no slot in the record. Row order
  // decides the slot, and each drop stores that index.
  int r = 0;
  for (const auto& row : *rows) {
    if (!row) continue;
    if (r >= static_cast<int>(drop_item_count_record.size())) {
      platform::log::error(fmt::format("refreshMapDropItem: map [{}] has more than {} drop rows; row {} and later are skipped", mapId_,
                                       drop_item_count_record.size(), r + 1));
      return;
    }
    const std::vector<float>* ranges[] = {&row->range1, &row->range2, &row->range3};
    const int counts[] = {row->count1, row->count2, row->count3};
    for (int k = 0; k < 3; ++k)
      if (ranges[k]->size() == 2) _refreshDropItemCount(r, k, *row, *ranges[k], counts[k]);
    ++r;
  }
}

// Tops one ring up to count items. The cells hold the live items of each sector, so their sum is
// what the ring still has: with 5 left and a count of 8, three are added.
void GameManager::_refreshDropItemCount(int dataIdx, int circleIdx, const db_d::map_drop_item_db& row,
                                        const std::vector<float>& range, int count) {
  auto& cells = drop_item_count_record[static_cast<size_t>(dataIdx)][static_cast<size_t>(circleIdx)];
  int sum = 0;
  for (int c : cells) sum += c;
  while (sum < count) {
    const int s = findLeastAreaIdx(dataIdx, circleIdx);
    auto item = createItem(EntityDropType::CustomItem, static_cast<float>(row.eachCount), row.itemId);
    // Without this exit the loop would never end, because a failed creation doesn't raise sum.
    if (!item) return;
    // These three values are the way back to the cell; onDropItemRemoved uses them to lower the
    // same counter.
    item->customIntValue1 = dataIdx;
    item->customIntValue2 = circleIdx;
    item->customIntValue3 = s;
    item->count = static_cast<float>(row.eachCount);
    // A sector spans an eighth of a circle, so sector 2 gives angles from about 1.57 to 2.36
    // radians, that is 90 to 135 degrees. The distance then lies between the two range values,
    // measured from the world origin.
    const float angle = static_cast<float>(s) * kSectorAngle + QFMath::random(0.0f, kSectorAngle);
    const float distance = QFMath::random(range[0], range[1]);
    item->setBornPosition(platform::Vector2{std::cos(angle), std::sin(angle)} * distance);
    cells[static_cast<size_t>(s)] += 1;
    sum += 1;
  }
}

// Returns the sector with the fewest items. The scan starts at a random sector and replaces the
// best only on a strictly lower count, so ties don't always go to sector 0. With counts
// 1,0,2,0,1,1,1,1 and start 6, sector 1 wins: it is the first zero reached, and sector 3 only
// equals it.
int GameManager::findLeastAreaIdx(int dataIdx, int circleIdx) {
  const auto& cells = drop_item_count_record[static_cast<size_t>(dataIdx)][static_cast<size_t>(circleIdx)];
  const int start = QFMath::random(0, kSectors - 1);
  int best = start;
  for (int i = 1; i < kSectors; ++i) {
    const int s = (start + i) % kSectors;
    if (cells[static_cast<size_t>(s)] < cells[static_cast<size_t>(best)]) best = s;
  }
  return best;
}

void GameManager::onDropItemRemoved(EntityDropItem& item) {
  // The total falls for each type of drop, before the ring check below, since createItem and
  // createMapItem raise it for each drop they add.
  if (totalDropItemCount > 0) totalDropItemCount -= 1;
  if (item.type != EntityDropType::CustomItem) return;
  const int r = item.customIntValue1, k = item.customIntValue2, s = item.customIntValue3;
  // Indices outside the record are ignored, so a custom item that carries no valid ring position
  // changes no cell.
  if (r < 0 || r >= 16 || k < 0 || k >= 3 || s < 0 || s >= kSectors) return;
  int& cell = drop_item_count_record[static_cast<size_t>(r)][static_cast<size_t>(k)][static_cast<size_t>(s)];
  if (cell > 0) cell -= 1;
}

namespace {
// Calls f on each experience drop that isn't already due for automatic removal. It walks backwards
// and checks the index again each time, so f may shrink the list during the walk.
template <class F>
void forEachExp(ForeachContainer<std::shared_ptr<EntityDropItem>>* list, F f) {
  if (!list) return;
  auto& items = list->getList();
  for (size_t i = items.size(); i-- > 0;)
    if (i < items.size() && items[i] && items[i]->type == EntityDropType::Exp && !items[i]->autoRemove()) f(*items[i]);
}
}  // namespace

// Sends all experience drops to the hero, on screen or not; getAllVisibleExp does the same for
// visible ones only.
void GameManager::pickupAllItem() {
  forEachExp(dropItemList.get(), [](EntityDropItem& d) { d.gotoHero(); });
}

void GameManager::clearAllVisibleExp() {
  forEachExp(dropItemList.get(), [](EntityDropItem& d) {
    // dead() ends the drop where it lies instead of sending it to the hero.
    if (d.isVisible()) d.dead();
  });
}

void GameManager::getAllVisibleExp() {
  forEachExp(dropItemList.get(), [](EntityDropItem& d) {
    if (d.isVisible()) d.gotoHero();
  });
}

// ---- potions --------------------------------------------------------------------------------------

void GameManager::addWater(const std::string& waterId) {
  // 1. The same kind again restarts it.
  for (auto& w : waterList)
    if (w && w->waterId == waterId) {
      // Only the running potion's time is reset, so the list holds at most one entry per kind and
      // no event is sent.
      w->resetDeltaTime();
      return;
    }
  // 2.
  if (waterId == kHealPotion) {
    // The heal takes effect at once and never enters waterList, so it needs no ticks and raises no
    // event. Without a hero or a row it does nothing.
    auto row = db::get_water_db(waterId);
    if (hero && row) hero->setCurHp(hero->curHp() + row->param);
    return;
  }
  auto water = BattleSeams::createWater(waterId);
  if (!water) {
    platform::log::error(fmt::format("{}{}", kNoPotionLog, waterId));
    return;
  }
  // 3.
  water->waterId = waterId;
  // The id is already set at this point; the search at the top of addWater needs it to recognise a
  // repeat.
  waterList.push_back(water);
  water->start();
  QFEventDispatcher::DispatchEvent(MSG::WATER_CHANGED);
}

void GameManager::updateWater(float dt) {
  // Walking backwards lets a finished potion be erased without skipping the next one. Each potion
  // that ends sends its own event, after it has left the list.
  for (size_t i = waterList.size(); i-- > 0;) {
    auto water = waterList[i];
    water->updateTick(dt);
    if (!water->isFinish()) continue;
    waterList.erase(waterList.begin() + static_cast<long>(i));
    QFEventDispatcher::DispatchEvent(MSG::WATER_CHANGED);
  }
}
