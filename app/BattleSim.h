// The headless battle runner (battle_sim): one battle without the SDK on the fixed 1/60 s clock,
// with held keys scripted by frame, ending in one summary line:
//   frames=N time=T kills=K level=L wave=W monsters=M peak=P hero=X,Y outcome=O end_frame=E
// then, for each weapon chosen with --weapon, in order:
//   weapon=ID class=C shots=S damage=D kills=K
// then, with --build or --buildings, the buildings in list order:
//   buildings ID:STATE:HP/MAXHP ...
// The battle screens are replaced by policies of the runner: the revive screen gives up, the
// game-over screen records the outcome.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/HeldKeys.h"

namespace app {

struct BattleSimOptions {
  // The configuration document; empty: the shipped one.
  std::string cfg;
  std::string map = "1";
  std::string hero = "1";
  int frames = 600;
  uint64_t seed = 1;
  // What the monster cap reads as the measured frame rate.
  int fps = 60;
  using HeldKey = app::HeldKey;
  std::vector<HeldKey> keys;
  // Something done to the battle before a frame: a potion bought (--water), a monster killed (--kill).
  struct AtFrame {
    std::string id;
    int frame = 0;
  };
  std::vector<AtFrame> waters;
  std::vector<AtFrame> kills;
  // Weapons the hero gets at the start, in order (weapon_db ids).
  std::vector<std::string> weapons;
  // A building made before a frame: under the hero as the HUD's build button does (no place), or
  // born at a place as a map object is.
  struct Build {
    std::string id;
    int frame = 0;
    std::optional<std::pair<float, float>> at;
  };
  std::vector<Build> builds;
  // Report the buildings at the end (also implied by --build).
  bool buildings = false;
  bool help = false;
};

struct BattleSimResult {
  int frames = 0;
  float time = 0;
  int kills = 0;
  int level = 0;
  // The wave index + 1; 0 without a wave spawner.
  int wave = 0;
  int monsters = 0;
  int peak = 0;
  float heroX = 0, heroY = 0;
  // "running", "success" or "failure".
  std::string outcome = "running";
  // The frame of the first gameOver; 0 without one.
  int endFrame = 0;

  // One per chosen weapon, in order: what it fired, hurt and killed over the run.
  struct WeaponStats {
    std::string id;
    int classId = 0;
    int shots = 0;
    double damage = 0;
    int kills = 0;
  };
  std::vector<WeaponStats> weapons;
  // Every building at the end, in list order; reported when `reportBuildings`.
  struct BuildingStats {
    std::string id;
    std::string state;
    float hp = 0;
    float maxHp = 0;
  };
  std::vector<BuildingStats> buildings;
  bool reportBuildings = false;

  // The summary line, without its line end.
  std::string text() const;
  // Every line of the output in order (the summary line, one per chosen weapon, then the
  // buildings line when reported), each without its line end.
  std::vector<std::string> lines() const;
};

// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<BattleSimOptions> parseBattleSimOptions(const std::vector<std::string>& args, std::string& error);
std::string battleSimUsage();
// The runner's answers to the battle's screens, set after installBattle (which fills the real
// screens) and before the battle starts: the revive screen gives up at once, the game-over screen
// calls `onGameOver`, a level-up takes the first offered skill (the level-up screen would
// hold the battle until a card is tapped), a chest grants its coins and cards at once and the
// recruit offer is declined. The benchmarks run battles with the same answers.
void setRunnerScreens(std::function<void(bool success)> onGameOver);
// Runs the battle; nothing (logged) when the set-up fails.
std::optional<BattleSimResult> runBattleSim(const BattleSimOptions& options);

}  // namespace app
