#include "battle_ui/hud/HudSeams.h"

#include "battle/controller/GameManager.h"
#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("HudSeams", [] { HudSeams::resetForTests(); });
}

HudSeams::WaveState HudSeams::readWave() {
  if (waveState) return waveState();
  WaveState s;
  if (GameManager::Inst) s.curWaveIdx = GameManager::Inst->waveIndex();
  return s;
}

void HudSeams::resetForTests() {
  onClick = nullptr;
  startOffer = nullptr;
  onAdvSuc = nullptr;
  onAdvFail = nullptr;
  fillBuildButtons = nullptr;
  removeBuildFinger = nullptr;
  addArrowItem = nullptr;
  addArrowFixed = nullptr;
  arrowWarning = nullptr;
  updateArrows = nullptr;
  waveState = nullptr;
  battleWaters = nullptr;
  clickBuilding = nullptr;
}
