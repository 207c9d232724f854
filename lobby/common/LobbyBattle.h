// A battle started from the lobby: the battle controller's settings, the battle object with its
// preload steps in a loading task, and the battle screen behind the loading screen.
#pragma once

#include "progression/seams/ProgressionSeams.h"

namespace lobby {

// The battle controller's settings (map, super mode, multipliers, hero, weapon).
void setBattleSettings(const BattleStartInfo& info);
// Starts the battle with the settings as they stand: a task with an empty name, the battle object
// with its preload steps in it, and the battle screen behind the loading screen. Without a battle
// screen installed nothing is made (and the gap logged once).
void openBattle();
// setBattleSettings, then openBattle.
void startBattle(const BattleStartInfo& info);

}  // namespace lobby
