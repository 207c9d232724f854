/*
 * Gives the developer rows checked access to the running battle, and the actions that several
 * lists share. The hero and spawner lookups go through battle first, so the narrower warning
 * appears only when a battle exists but lacks that part. The actions test the pointer they get and
 * do nothing on null, and the wave skips pay out experience before they advance the spawner.
 */
#include "devtools/panels/DebugBattle.h"

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle_ui/widgets/HudWidgets.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "platform/codec/Format.h"
#include "platform/core/Log.h"
#include "progression/quest/mQuest.h"

namespace DebugBattle {

namespace {
// The label fills {0}, so kNoHero with the label "Heal" reads "Heal: the battle has no hero".
void warn(const char* format, const std::string& label) {
  platform::log::warning(platform::codec::formatText(format, label));
}
}  // namespace

GameManager* battle(const std::string& label) {
  if (!GameManager::Inst) warn(kNoBattle, label);
  return GameManager::Inst;
}

Hero* hero(const std::string& label) {
  GameManager* gm = battle(label);
  if (!gm) return nullptr;
  if (!gm->hero) warn(kNoHero, label);
  // The raw pointer does not keep the hero alive, so callers should use it at once and not store
  // it.
  return gm->hero.get();
}

MonsterCreater* spawner(const std::string& label) {
  GameManager* gm = battle(label);
  if (!gm) return nullptr;
  if (!gm->monCreater) warn(kNoSpawner, label);
  return gm->monCreater.get();
}

MonsterCreaterDayNight* dayNightSpawner(const std::string& label) {
  GameManager* gm = battle(label);
  if (!gm) return nullptr;
  if (!gm->monCreaterDayNight) warn(kNoDayNight, label);
  return gm->monCreaterDayNight.get();
}

void waveSkipWithExp(GameManager& gm, MonsterCreaterBase& spawner, bool withShop) {
  gm.killAllVisibleMonster();
  // Without a hero the factor is 1, so the row's plain exp is paid.
  const float expValue = gm.hero ? gm.hero->expValue.value() : 1;
  for (const auto& item : spawner.createList) {
    if (!item || item->monsterType != SkillStruct::MonsterMoveType::Follow) continue;
    auto row = db::get_role_db(item->monsterId);
    // One draw decides for the whole order: either all of its monsters pay or none do.
    if (!row || !Tools::randomEnable(row->expRate)) continue;
    const std::optional<float> shopExp = withShop ? BattleSeams::towerShopExp() : std::nullopt;
    // With exp 5, expValue 1.2, shopExp 0.3 and a count of 10, this gives 5 * 1.5 = 7.5 and the
    // next line adds 75; without the shop it would be 60.
    const float exp = row->exp * (shopExp ? expValue + *shopExp : expValue);
    gm.addExp(exp * static_cast<float>(item->count));
  }
}

void nextWaveWithExp(const std::string& label, bool withShop) {
  if (auto* s = spawner(label)) {
    // Inst cannot be null here, because spawner has just reached its result through it.
    waveSkipWithExp(*GameManager::Inst, *s, withShop);
    s->nextWave(true);
  }
}

void nextNightWithExp(const std::string& label) {
  if (auto* s = dayNightSpawner(label)) {
    // withShop keeps its default, so the shop's share counts here.
    waveSkipWithExp(*GameManager::Inst, *s);
    s->nextWave();
    CustomDayNightTime::isDay = !CustomDayNightTime::isDay;
  }
}

void addTowerResources(const std::string& label) {
  if (auto* gm = battle(label)) {
    gm->addItem("6", 10000);
    gm->addItem("7", 10000);
    GameManager::curMaxDiamond = 10000;
    // Copied from the ceiling just raised, so the two stay equal.
    GameManager::curDiamond = GameManager::curMaxDiamond;
  }
}

void finishAllAchievements(const std::string& label) {
  if (!mQuest::Inst) {
    warn("{0}: no quest manager", label);
    return;
  }
  for (const auto& id : mQuest::getAllQuest(QUEST_TYPE::ACHIEVEMENT, -1)) mQuest::Inst->finishQuest(id);
}

}  // namespace DebugBattle
