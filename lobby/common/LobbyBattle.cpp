/*
 * Starts a battle in two steps: setBattleSettings writes the player's choice into GameManager's
 * static settings, then openBattle creates the battle object and passes its loading task on.
 * startBattle keeps that order, so the settings stand before GameManager::create runs.
 */
#include "lobby/common/LobbyBattle.h"

#include "battle/controller/GameManager.h"
#include "framework/app/TaskManager.h"
#include "lobby/seams/LobbySeams.h"

namespace lobby {

void setBattleSettings(const BattleStartInfo& info) {
  GameManager::setMapId(info.mapId);
  GameManager::isSuper = info.isSuper;
  GameManager::coinAdd = info.coinAdd;
  GameManager::moveSpeedAdd = info.moveSpeedAdd;
  GameManager::monHpAdd = info.monHpAdd;
  GameManager::heroId = info.heroId;
  GameManager::weaponId = info.weaponId;
}

void openBattle() {
  // A battle object without its screen would never be destroyed and would block the next one.
  if (!LobbySeams::screens.openBattleWithLoading) {
    LobbySeams::openBattleWithLoading(nullptr);
    return;
  }
  auto task = TaskManager::create("");
  GameManager::create();
  // The battle adds its preload steps before the task goes to the loading screen.
  if (GameManager::Inst) GameManager::Inst->onAddPreLoadRes(*task);
  LobbySeams::openBattleWithLoading(task);
}

void startBattle(const BattleStartInfo& info) {
  setBattleSettings(info);
  openBattle();
}

}  // namespace lobby
