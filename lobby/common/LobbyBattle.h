// A battle started from the lobby: the battle controller's settings, the battle object with its
// preload steps in a loading task, and the battle screen behind the loading screen.
#pragma once

#include "progression/seams/ProgressionSeams.h"

namespace lobby {

// Without a battle screen installed only the settings are made (and the gap logged once).
void startBattle(const BattleStartInfo& info);

}  // namespace lobby
