// What the developer rows need of the running battle: the battle object, its hero and its
// spawners, each asked for by the row's label so a row without them warns once and does nothing
// (the developer panel and the cheat list are also open in the lobby); and the wave skip that
// pays out the experience of the pending followers.
#pragma once

#include <string>

class GameManager;
class Hero;
class MonsterCreater;
class MonsterCreaterBase;
class MonsterCreaterDayNight;

namespace DebugBattle {

inline constexpr const char* kNoBattle = "{0}: no running battle";
inline constexpr const char* kNoHero = "{0}: the battle has no hero";
inline constexpr const char* kNoSpawner = "{0}: the battle has no wave spawner";
inline constexpr const char* kNoDayNight = "{0}: the battle has no day and night spawner";

// Null after one warning naming `label`.
GameManager* battle(const std::string& label);
Hero* hero(const std::string& label);
MonsterCreater* spawner(const std::string& label);
MonsterCreaterDayNight* dayNightSpawner(const std::string& label);

// Kills every visible monster, then adds the experience of each pending Follow order of
// `spawner`: the role row's exp (when its expRate draw passes) times the hero's expValue, plus
// the tower shop's shopExp while the battle has a shop and `withShop` is set, times the order's
// count. The caller advances the spawner.
void waveSkipWithExp(GameManager& gm, MonsterCreaterBase& spawner, bool withShop = true);

// The rows the developer panel and the cheat list share, each warning under `label`:
// the wave skip with experience, then the next wave of the wave spawner;
void nextWaveWithExp(const std::string& label, bool withShop = true);
// the same over the day and night spawner, then the HUD's day flag flipped;
void nextNightWithExp(const std::string& label);
// 10000 of the battle items "6" and "7", the gems full at 10000;
void addTowerResources(const std::string& label);
// every achievement quest finished.
void finishAllAchievements(const std::string& label);

}  // namespace DebugBattle
