/*
 * Gives the HUD its wave figures as a plain copy, from a replacement function when one is set and
 * otherwise from the running battle's spawner.
 */
#include "battle_ui/hud/HudSeams.h"

#include "battle/actors/MonsterCreater.h"
#include "battle/controller/GameManager.h"
#include "platform/core/Frame.h"

namespace {
// The constant exists for its initializer, which registers the reset during static initialization.
const int kResetHook = platform::registerResetHook("HudSeams", [] { HudSeams::resetForTests(); });
}

HudSeams::WaveState HudSeams::readWave() {
  if (waveState) return waveState();
  WaveState s;
  const auto* gm = GameManager::Inst;
  // Without a battle or spawner the caller gets a default WaveState.
  if (!gm || !gm->monCreater) return s;
  const auto& w = *gm->monCreater;
  s.leftNextWaveTime = w.leftNextWaveTime;
  s.curWaveIdx = w.curWaveIdx;
  s.waveKillCount = w.waveKillCount;
  s.waveFinishCount = w.waveFinishCount;
  return s;
}

void HudSeams::resetForTests() {
  waveState = nullptr;
  clickBuilding = nullptr;
}
