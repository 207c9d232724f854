/*
 * Keeps the skill tables and turns them into random offers. start fills process-wide statics from
 * the skill document, the stored records and the database tables; resetGameState then narrows the
 * catalogue to the current map, and randomSkills draws from that narrowed list alone, so both have
 * to run before an offer can hold anything. A draw first takes a snapshot of what the hero owns,
 * filters the skills against it, sets supers apart and splits the rest into owned and new groups.
 * The level-up, chest, shop and developer entry points differ in the counts they request and hand
 * the result to a hook in screens. Quest events feed back into the draw by clearing locks, which
 * are saved at once.
 */
#include "combat/skill/mgrSkill.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWeapon.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/game_cnf.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/mgrAlert.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "progression/maps/mgrMap.h"
#include "progression/quest/mQuest.h"

namespace {
// Initialising this constant is what registers the reset, so it happens during static
// initialisation without a call from elsewhere.
const int kResetHook = platform::registerResetHook("mgrSkill", [] { mgrSkill::resetForTests(); });
// Column scans stop at the first name the row type lacks; the caps only guard a runaway loop.
constexpr int kMaxExpColumns = 100;
constexpr int kMaxPriceColumns = 1000;
constexpr int kMaxLevelRows = 99999;
constexpr const char* kUnknownSkill = "找不到技能id:[{0}]";
constexpr const char* kUnknownExpKey = "找不到经验表的key:";
constexpr const char* kNothingToOffer = "----- 没有技能可随";
constexpr const char* kQuestDoneTip = "恭喜完成任务：";
constexpr const char* kMainQuestTipId = "20";

bool listsMap(const std::vector<int>& maps, int mapId) { return std::find(maps.begin(), maps.end(), mapId) != maps.end(); }
bool has(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
const char* boolText(bool v) { return v ? "True" : "False"; }

// Without a hero the luck is 1, which makes a chance of rate 1 come out as 1 - 1/1 = 0.
float heroLuck() {
  auto* hero = GameManager::battleHero();
  return hero ? hero->luckValue : 1.0f;
}
// The chance rate - 1 / luck; no luck never succeeds.
bool luckChance(float rate, float luck) { return luck > 0 && Tools::randomEnable(rate - 1.0f / luck); }

void missingScreen(const char* what) { platform::log::warning(fmt::format("mgrSkill: no {} to open", what)); }

// A list of offerable skills and their weights, parallel.
struct Weighted {
  mgrSkill::SkillList skills;
  std::vector<int> weights;
  bool empty() const { return skills.empty(); }
  // Both vectors grow here and shrink in takeInto together, because one index has to address a
  // skill and its weight.
  void add(const mgrSkill::SkillPtr& s, int w) {
    skills.push_back(s);
    weights.push_back(w);
  }
  // A weighted pick, removed from the list and appended to `out`.
  void takeInto(mgrSkill::SkillList& out) {
    const int i = Tools::circleRandomList(weights);
    // A negative index means nothing was picked; `out` and the list then stay as they are.
    if (i < 0) return;
    // The pointer is copied out before the erase, which would invalidate a reference into the
    // vector.
    out.push_back(skills[static_cast<size_t>(i)]);
    skills.erase(skills.begin() + i);
    weights.erase(weights.begin() + i);
  }
  std::string describe(const char* label) const {
    std::string line = fmt::format("{}{}", label, skills.size());
    for (const auto& s : skills) line += mgrLanguage::get(s->name) + ", ";
    for (int w : weights) line += std::to_string(w) + ", ";
    return line;
  }
};

// What the draw knows of the hero's skills and weapons.
struct Owner {
  // The snapshot is built for one draw and holds a plain pointer to the hero, so it must not be
  // kept beyond it. A null hero makes every query below answer "owns nothing".
  const Hero* hero = nullptr;
  std::set<int> ownedGroups;
  std::vector<std::string> ownedIds;  // not repeatable
  std::set<int> itemGroups;
  bool canGetWeapon = true;
  bool canGetItem = true;
  // Stays true until readOwner finds an owned group whose level differs from its maximum, so a
  // hero with no skills counts as full too.
  bool fullLevel = true;

  int level(int group) const { return hero ? hero->getSkillLevel(group) : 0; }
  bool ownsAny(const std::vector<std::string>& ids) const { return hero && mgrSkill::Contains(hero->skillList, ids); }
  bool ownsAll(const std::vector<std::string>& ids) const { return hero && mgrSkill::ContainsAll(hero->skillList, ids); }
  bool carriesAny(const std::vector<std::string>& ids) const {
    return hero && mgrSkill::Contains(hero->weaponList, ids);
  }
};

// Collects the facts filteredOut needs once per draw, so the filters don't rescan the hero's lists
// for groups, limits and levels. Without a hero the defaults stand: slots are free, everything
// counts as full and nothing is owned.
Owner readOwner(bool towerSkills) {
  Owner o;
  o.hero = GameManager::battleHero();
  if (!o.hero) return o;
  const Hero& hero = *o.hero;
  o.canGetWeapon = static_cast<int>(hero.weaponList.size()) < mgrSkill::kMaxWeapons;
  for (const auto& owned : hero.skillList) {
    const auto* s = owned->skillData.get();
    // Skills that don't count towards the full level are passed over: those without data, of type
    // 非随机, without a positive group, repeatable or super. A group at level 3 of 5 clears
    // fullLevel; one at 5 of 5 does not.
    if (!s || s->type == SkillStruct::SkillType::非随机 || s->group < 1 || s->bRepeat || s->bSuper) continue;
    const int lv = hero.getSkillLevel(s->group), max = mgrSkill::getMaxLevel(s->group);
    if (lv == max) continue;
    o.fullLevel = false;
    if (mgrSkill::debug_random_skill_info)
      platform::log::info(fmt::format("导致不满级的技能[{0}] 组[{1}] 当前等级[{2}] 最大等级[{3}]", owned->skillId, s->group, lv, max));
    // One unfinished group settles the answer. The lists below need every skill, which is why they
    // are filled in a second loop.
    break;
  }
  for (const auto& owned : hero.skillList) {
    const auto* s = owned->skillData.get();
    o.ownedGroups.insert(owned->group());
    // A repeatable skill is left out so that it can be offered again. A skill without data counts
    // as not repeatable.
    if (!s || !s->bRepeat) o.ownedIds.push_back(owned->skillId);
    // A set, because several skills of one item group occupy a single place in the limit checked
    // below.
    if (s && s->type == SkillStruct::SkillType::物品) o.itemGroups.insert(s->group);
  }
  // Skills on buildings block their own ids from being offered again, but their groups are not
  // added to ownedGroups, so they neither satisfy includeGroup nor move a skill to the upgrade
  // list.
  if (towerSkills && GameManager::Inst)
    for (const auto& building : GameManager::Inst->buildingList)
      for (const auto& owned : building->skillList)
        if (!owned->skillData || !owned->skillData->bRepeat) o.ownedIds.push_back(owned->skillId);
  o.canGetItem = static_cast<int>(o.itemGroups.size()) < mgrSkill::kMaxItemGroups;
  return o;
}

// The draw's twelve filters; true drops the skill.
bool filteredOut(const SkillStruct::sSkill& s, const Owner& o, bool towerSkills, bool climbing) {
  using SkillStruct::SkillType;
  const std::string id = s.id.value_or("");
  if (s.type == SkillType::非随机) return true;
  // A skill without an entry in the lock table counts as unlocked.
  if (auto it = mgrSkill::skillLockState.find(id); it != mgrSkill::skillLockState.end() && it->second) return true;
  // The include rules need a match and the exclude rules forbid one; an empty list sets no
  // condition. With no hero, a skill that requires another skill or a weapon is therefore dropped,
  // while exclusions let it through.
  if (!s.includeSkill.empty() && !(s.isIncludeAllSkill ? o.ownsAll(s.includeSkill) : o.ownsAny(s.includeSkill)))
    return true;
  if (!s.excludeSkill.empty() && o.ownsAny(s.excludeSkill)) return true;
  if (!s.includeWeapon.empty() && !o.carriesAny(s.includeWeapon)) return true;
  if (!s.excludeWeapon.empty() && o.carriesAny(s.excludeWeapon)) return true;
  if (s.includeGroup != 0 && !o.ownedGroups.count(s.includeGroup)) return true;
  if (s.id && has(o.ownedIds, id)) return true;
  // With all weapon places taken, a 技能 skill of a group at level 0 is dropped, while upgrades of
  // groups already begun and supers still pass.
  if (!o.canGetWeapon && s.type == SkillType::技能 && o.level(s.group) == 0 && !s.bSuper) return true;
  // Repeatable skills are held back until nothing is left to level up, except in climbing mode.
  if (s.bRepeat && !climbing && !o.fullLevel) return true;
  // The same limit for item groups: at six groups a seventh is refused, but a further level of one
  // of the six is not.
  if (!o.canGetItem && !s.bRepeat && s.type == SkillType::物品 && o.level(s.group) == 0) return true;
  // A tower skill needs both a battle that offers tower skills and one of its towers among those
  // selected.
  if (!s.includeTower.empty() && (!towerSkills || !mgrSkill::Contains(mgrMap::selectTowerIds, s.includeTower)))
    return true;
  return false;
}
}  // namespace

// ---- start ---------------------------------------------------------------------------------------

void mgrSkill::start() {
  loadCatalogue();
  // The tables are emptied before the stored entries are read, so a repeated start doesn't mix in
  // old state.
  skillLockState.clear();
  skillUseState.clear();
  FileRecord::readEntries(kLockKey, skillLockState, "mgrSkill");
  FileRecord::readEntries(kUseKey, skillUseState, "mgrSkill");

  maxLevel = db::get_exp_db_map().size();
  // One slot more than there are rows, so that a level is its own index: 50 rows give slots 0 to
  // 50. This has to precede initExpValues, which skips levels that don't fit.
  expList.assign(static_cast<size_t>(maxLevel) + 1, nullptr);
  initExpValues();

  // Skills a quest unlocks start locked; entries already stored are kept, nothing is saved here.
  for (const auto& [id, quest] : db::get_quest_db_map())
    for (const auto& skillId : quest->skillIds)
      if (!skillId.empty() && !skillLockState.count(skillId)) skillLockState[skillId] = true;

  initPrices();
  QFEventDispatcher::RegisterEvent(MSG::QUEST_STATE_CHANGE, this, onMsgQuestStateChange);
}

void mgrSkill::loadCatalogue() {
  // Cleared before the load, so a missing document leaves an empty catalogue and not a stale one.
  skillList.clear();
  auto asset = ResLoader::getCache<platform::TextAsset>(kSkillDataPath);
  if (!asset) {
    // Without the document there is no catalogue at all: say so once instead of failing later.
    platform::log::error(std::string("mgrSkill: the skill document is not loaded: ") + kSkillDataPath);
    return;
  }
  skillList = SkillStruct::readSkillDocument(asset->text(), kSkillDataPath);
  ResLoader::unloadRes(kSkillDataPath);
}

void mgrSkill::initExpValues() {
  expValues.clear();
  std::vector<std::string> columns;
  for (int n = 0; n < kMaxExpColumns; ++n) {
    std::string name = "value" + std::to_string(n);
    if (!Tools::containField<db_d::exp_db>(name)) break;
    columns.push_back(name);
    // Creates the column even if no row follows, so getExpValue can tell an empty column from an
    // unknown key, which it logs.
    expValues[name];
  }
  const auto& table = db::get_exp_db_map();
  // Levels are looked up by their number as text and must run without gaps: with rows 1, 2 and 4,
  // reading stops after 2.
  for (int level = 1; level <= kMaxLevelRows; ++level) {
    auto row = table.get(std::to_string(level));
    if (!row) break;
    if (level < static_cast<int>(expList.size())) expList[static_cast<size_t>(level)] = row;
    for (const auto& column : columns) expValues[column].push_back(Tools::getFieldValue<db_d::exp_db, float>(*row, column));
  }
}

// Builds a price table per skill id and column name. getSkillPrice later picks the column named by
// the current map's priceKey.
void mgrSkill::initPrices() {
  skill_price_data.clear();
  std::vector<std::string> columns;
  for (int i = 0; i < kMaxPriceColumns; ++i) {
    std::string name = "price" + std::to_string(i);
    if (!Tools::containField<db_d::skill_db>(name)) break;
    columns.push_back(name);
  }
  for (const auto& [id, row] : db::get_skill_db_map()) {
    auto& prices = skill_price_data[id];
    for (const auto& column : columns) prices[column] = Tools::getIntField(*row, column);
  }
}

// ---- quests and records --------------------------------------------------------------------------

void mgrSkill::onMsgQuestStateChange(const std::any& data) {
  // The pointer form of any_cast yields null for a different payload type instead of throwing, so
  // foreign data is simply ignored.
  auto e = std::any_cast<std::shared_ptr<QuestStateChangeEvent>>(&data);
  if (!e || !*e || !(*e)->questDb || (*e)->state != QUEST_STATE::COMMITABLE) return;
  const auto& quest = *(*e)->questDb;
  for (const auto& id : quest.skillIds)
    if (!id.empty()) unlockSkill(id);
  const bool periodic = quest.type == QUEST_TYPE::DAILY || quest.type == QUEST_TYPE::WEEK;
  mgrAlert::alertText((periodic ? std::string(kQuestDoneTip) : mgrLanguage::get(kMainQuestTipId)) +
                      mgrLanguage::get(quest.desc));
}

// Stores false instead of erasing the entry: start locks quest skills that have no entry, so an
// erased one would be locked again on the next run.
void mgrSkill::unlockSkill(const std::string& id) {
  skillLockState[id] = false;
  saveData();
}

// Writes the whole table, including the quest locks that start only set in memory.
void mgrSkill::saveData() { FileRecord::setData(kLockKey, platform::codec::dumpJson(platform::Json(skillLockState))); }

void mgrSkill::saveSkillUseData() {
  FileRecord::setData(kUseKey, platform::codec::dumpJson(platform::Json(skillUseState)));
}

void mgrSkill::useSkill(int group) {
  if (isUsedSkillGroup(group)) return;
  skillUseState.push_back(group);
  saveSkillUseData();
}

bool mgrSkill::isUsedSkillGroup(int group) {
  return std::find(skillUseState.begin(), skillUseState.end(), group) != skillUseState.end();
}

// ---- lookups -------------------------------------------------------------------------------------

mgrSkill::SkillPtr mgrSkill::getSkill(const std::string& id) {
  // Searches the full catalogue, not the current map's list, so a skill excluded from this map is
  // still found.
  for (const auto& skill : skillList)
    if (skill->id && *skill->id == id) return skill;
  platform::log::warning(fmt::format(kUnknownSkill, id));
  return nullptr;
}

mgrSkill::SkillPtr mgrSkill::getOne(int group) {
  for (const auto& skill : skillList)
    if (skill->group == group) return skill;
  return nullptr;
}

// Each non-repeatable entry of a group is one level: five such entries plus one repeatable give 5.
// An unknown group gives 0.
int mgrSkill::getMaxLevel(int group) {
  return static_cast<int>(
      std::count_if(skillList.begin(), skillList.end(), [&](const auto& s) { return s->group == group && !s->bRepeat; }));
}

int mgrSkill::getSkillPrice(const std::string& id) {
  auto row = skill_price_data.find(id);
  if (row == skill_price_data.end() || !GameManager::mapDb) return kNoPrice;
  auto price = row->second.find(GameManager::mapDb->priceKey);
  return price == row->second.end() ? kNoPrice : price->second;
}

// ---- the battle ----------------------------------------------------------------------------------

void mgrSkill::resetGameState() {
  skillWeightModify.clear();
  skillListInGame.clear();
  // The map lists hold numbers while the current map id is text, hence the conversion.
  const int mapId = Tools::safeParseInt(GameManager::mapId());
  for (const auto& skill : skillList) {
    // An empty includeMap admits every map. A map named in both lists is excluded, since the
    // second test drops what the first let through.
    if (!skill->includeMap.empty() && !listsMap(skill->includeMap, mapId)) continue;
    if (!skill->excludeMap.empty() && listsMap(skill->excludeMap, mapId)) continue;
    skillListInGame.push_back(skill);
  }
  curExpKey = GameManager::mapDb ? GameManager::mapDb->expKey : "";
}

// Changes add up over the battle, starting from 0 for an id not seen before.
void mgrSkill::addModify(const std::string& id, int weightChange) { skillWeightModify[id] += weightChange; }

int mgrSkill::getSkillWeight(const SkillStruct::sSkill& skill) {
  auto it = skill.id ? skillWeightModify.find(*skill.id) : skillWeightModify.end();
  if (it == skillWeightModify.end()) return skill.weight;
  // Weight 10 with changes of +30 and -50 gives max(0, -10) = 0, and randomSkills leaves out a
  // skill of weight 0.
  return std::max(0, skill.weight + it->second);
}

// Index 0 holds the value of level 1, so indexing with `level` reads the row of the next level:
// level 1 returns the value in row 2. With 50 rows, level 49 reads row 50 and level 50 returns -1.
float mgrSkill::getExpValue(int level) {
  if (level >= maxLevel) return -1;
  auto it = expValues.find(curExpKey);
  if (it == expValues.end()) {
    platform::log::error(std::string(kUnknownExpKey) + curExpKey);
    return -1;
  }
  // The column stops at the first missing level even though maxLevel counts every row.
  if (level < 0 || level >= static_cast<int>(it->second.size())) return -1;
  return it->second[static_cast<size_t>(level)];
}

std::shared_ptr<db_d::exp_db> mgrSkill::getExpDb(int level) {
  // Level 0 passes this test and returns the empty first slot, which is null as well.
  if (level < 0 || level >= maxLevel || level >= static_cast<int>(expList.size())) return nullptr;
  return expList[static_cast<size_t>(level)];
}

// ---- offers --------------------------------------------------------------------------------------

mgrSkill::SkillList mgrSkill::randomSkills(int count, int superCount, bool isBox) {
  // Tower skills take part in isTaFangMode unless the map has a wallId; a missing map record
  // counts as having none.
  const bool towerSkills = GameManager::isTaFangMode && !(GameManager::mapDb && !GameManager::mapDb->wallId.empty());
  const bool climbing = GameManager::isPaTaMode;
  const Owner owner = readOwner(towerSkills);
  if (debug_random_skill_info) {
    platform::log::info(std::string("可获取武器") + boolText(owner.canGetWeapon));
    platform::log::info(std::string("是否满级") + boolText(owner.fullLevel));
    platform::log::info(std::string("可获取物品") + boolText(owner.canGetItem));
  }

  SkillList supers;
  Weighted oldList, newList;
  for (const auto& skill : skillListInGame) {
    if (filteredOut(*skill, owner, towerSkills, climbing)) continue;
    // Supers are set aside before the weight is looked at, so weights and their changes don't
    // affect them.
    if (skill->bSuper) {
      supers.push_back(skill);
      continue;
    }
    const int w = getSkillWeight(*skill);
    if (w <= 0) continue;
    (owner.ownedGroups.count(skill->group) ? oldList : newList).add(skill, w);
  }

  SkillList result;
  // With supers of groups 7, 7 and 8 and superCount 1, drawing one of group 7 brings in the other,
  // so result already holds two.
  for (int n = 0; n < superCount && !supers.empty(); ++n) {
    auto picked = Tools::randomFromArr(supers, true);
    result.push_back(picked);
    // Running from the back keeps the indices still to be visited valid after an erase.
    for (int i = static_cast<int>(supers.size()) - 1; i >= 0; --i) {
      if (supers[static_cast<size_t>(i)]->group != picked->group) continue;
      result.push_back(supers[static_cast<size_t>(i)]);
      supers.erase(supers.begin() + i);
    }
  }
  if (debug_random_skill_info) {
    platform::log::info(fmt::format("超武:{0}/{1}", result.size(), supers.size()));
    platform::log::info(oldList.describe("old:"));
    platform::log::info(newList.describe("new:"));
  }

  const float rate = GameManager::lastExpLevel % 2 != 0 ? db::game_cnf::random_wp_rate1 : db::game_cnf::random_wp_rate2;
  // Counting starts at the supers already taken: with two of them and a count of 3, one more draw
  // follows; with a count of 1, none does. A picked skill leaves its list, so it can't come up
  // twice in one offer.
  for (int j = static_cast<int>(result.size()); j < count; ++j) {
    // Running out of candidates ends the draw early, so callers must expect fewer skills than
    // requested, or none.
    if (oldList.empty() && newList.empty()) break;
    if (oldList.empty()) {
      newList.takeInto(result);
    } else if (newList.empty() || isBox || luckChance(rate, heroLuck())) {
      oldList.takeInto(result);
    } else {
      newList.takeInto(result);
    }
  }
  return result;
}

void mgrSkill::alertSkillPanel(int skillCount) {
  // At luck 2 the chance of a fourth skill is 1 - 1/2 = 0.5; at luck 1 it is 0.
  if (skillCount == -1) skillCount = luckChance(1.0f, heroLuck()) ? 4 : 3;
  // No supers are requested, so a level-up offer never contains one.
  auto skills = randomSkills(skillCount, 0, false);
  if (skills.empty()) {
    platform::log::error(kNothingToOffer);
    return;
  }
  std::vector<std::string> ids;
  for (const auto& s : skills) ids.push_back(s->id.value_or(""));
  if (!screens.openLevelUp) return missingScreen("level-up screen");
  screens.openLevelUp(ids);
}

void mgrSkill::alertBox(int box) {
  // Box1 gives one skill, Box3 five, and Box2 or any other value three.
  const int count = box == static_cast<int>(EntityDropType::Box1) ? 1 : box == static_cast<int>(EntityDropType::Box3) ? 5 : 3;
  // Unlike the level-up screen, the chest also opens with an empty list.
  auto skills = randomSkills(count, GameManager::canRandomSuperWeapon() ? 1 : 0, true);
  if (!screens.openChest) return missingScreen("chest screen");
  screens.openChest(skills);
}

int mgrSkill::dropBox() {
  const float luck = heroLuck();
  int index = -1;
  if (luck > 0) {
    const auto w = db::game_cnf::chestWeights(luck);
    // The picked index is added to Box1 below, so the chest kinds must stay consecutive and in the
    // order of these weights.
    index = Tools::circleRandomList({w.plain, w.middle, w.best});
  }
  platform::log::info(fmt::format("幸运值:{:.2f} {}", luck, index));
  // With too little luck the weights sum to nothing and no index comes back: the plain chest,
  // not the pickup kind just below the chests.
  return index < 0 ? static_cast<int>(EntityDropType::Box1) : index + static_cast<int>(EntityDropType::Box1);
}

// Replaces the stored offer; alertSkillShopPanel calls it only when there is none yet.
void mgrSkill::randomShopSkills() {
  const int count = db::game_cnf::shop_item_count + (screens.shopTowerSkillCount ? screens.shopTowerSkillCount() : 0);
  shopSkillList = randomSkills(count, 1, false);
}

void mgrSkill::alertSkillShopPanel() {
  if (!shopWaterList) {
    shopWaterList.emplace();
    for (const auto& [id, row] : db::get_water_db_map()) shopWaterList->push_back(row);
    std::sort(shopWaterList->begin(), shopWaterList->end(), [](const auto& a, const auto& b) { return a->id < b->id; });
  }
  // Reopening the shop shows the same offer until randomShopSkills runs again. An empty offer also
  // counts as made, because the optional then holds a value.
  if (!shopSkillList) randomShopSkills();
  if (!screens.openShop) return missingScreen("skill shop");
  screens.openShop();
}

void mgrSkill::alertAllSkillPanel() {
  // The counts merely exceed what the catalogue is expected to hold; the draw stops when its lists
  // are empty. Skills whose weight is 0 don't appear, supers excepted.
  auto skills = randomSkills(99999, 9999, false);
  // Sorting has to come before the texts are built, because the chosen text index is used directly
  // on `skills`.
  std::sort(skills.begin(), skills.end(), [](const auto& a, const auto& b) { return a->id.value_or("") < b->id.value_or(""); });
  std::vector<std::string> texts;
  for (const auto& s : skills) texts.push_back(fmt::format("{0}-{1}", s->id.value_or(""), mgrLanguage::get(s->name)));
  if (!screens.openDeveloperList) return missingScreen("developer list");
  // Pausing comes after the hook check, since the two callbacks are what resume the game; without
  // a list it would stay paused.
  GameManager::pause(PauseFlag::debug);
  screens.openDeveloperList(
      texts, kDeveloperListWidth,
      [skills](int index) {
        // The callback holds its own copy of the list and looks the hero up again, because both
        // the local list and the battle may be gone when it runs. A bad index grants nothing, yet
        // the game still resumes.
        if (auto* hero = GameManager::battleHero(); hero && index >= 0 && index < static_cast<int>(skills.size()))
          hero->addSkill(skills[static_cast<size_t>(index)]->id.value_or(""));
        GameManager::resume(PauseFlag::debug);
      },
      [] { GameManager::resume(PauseFlag::debug); });
}

// ---- id tests ------------------------------------------------------------------------------------

bool mgrSkill::Contains(const std::vector<std::string>& list, const std::vector<std::string>& ids) {
  // True if the two lists share an id; an empty list on either side gives false.
  return std::any_of(list.begin(), list.end(), [&](const auto& s) { return has(ids, s); });
}

bool mgrSkill::Contains(const std::vector<std::shared_ptr<EntitySkill>>& list, const std::vector<std::string>& ids) {
  return std::any_of(list.begin(), list.end(), [&](const auto& s) { return has(ids, s->skillId); });
}

bool mgrSkill::Contains(const std::vector<std::shared_ptr<EntityWeapon>>& list, const std::vector<std::string>& ids) {
  return std::any_of(list.begin(), list.end(), [&](const auto& w) { return has(ids, w->weaponId); });
}

bool mgrSkill::ContainsAll(const std::vector<std::shared_ptr<EntitySkill>>& list, const std::vector<std::string>& ids) {
  // Empty `ids` give true here, which is why filteredOut checks for an empty requirement first.
  return std::all_of(ids.begin(), ids.end(), [&](const auto& id) {
    return std::any_of(list.begin(), list.end(), [&](const auto& s) { return s->skillId == id; });
  });
}

// The state is static and outlives a test, so each table, hook and cached shop list is put back to
// its initial value.
void mgrSkill::resetForTests() {
  screens = {};
  skillListInGame.clear();
  skillWeightModify.clear();
  curExpKey.clear();
  skillList.clear();
  skillLockState.clear();
  skillUseState.clear();
  skill_price_data.clear();
  maxLevel = 0;
  expList.clear();
  expValues.clear();
  debug_random_skill_info = false;
  shopSkillList.reset();
  shopWaterList.reset();
}
