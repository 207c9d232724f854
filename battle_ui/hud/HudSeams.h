// What the battle HUD asks of the parts that come after it: battle values the core does not
// expose yet (the tower-defence tap on buildings); tests may also replace the wave spawner's
// counters. Unset hooks do nothing (or answer the neutral value), so the HUD runs before those
// parts exist; tests set them.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

class PanelGame;

struct HudSeams {
  // What the HUD shows of the wave spawner.
  struct WaveState {
    float leftNextWaveTime = 0;
    int curWaveIdx = -1;
    int waveKillCount = 0;
    int waveFinishCount = 0;
  };

  // ---- battle values
  // Unset: the battle's wave spawner (all zero and index -1 without one).
  static inline std::function<WaveState()> waveState;
  // GameManager.updateClickBuilding: the tower-defence tap where a joystick touch ended.
  static inline std::function<bool()> clickBuilding;

  static WaveState readWave();
  static void resetForTests();
};
