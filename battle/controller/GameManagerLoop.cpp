// The per-frame step, the monster cap, kill accounting, the pause bits and the battle's end.
#include <fmt/format.h>

#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "framework/audio/mgrSound.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

namespace {
constexpr const char* kResumeLog = "resume:";
}

void GameManager::pause(int flag) {
  pauseFlag |= flag;
  platform::physics::Physics2D::setAutoSimulation(false);
  mgrSound::pauseMusic();
}

void GameManager::resume(int flag) {
  pauseFlag &= ~flag;
  platform::log::info(fmt::format("{}{}", kResumeLog, pauseFlag));
  if (pauseFlag != 0 || !Inst) return;
  platform::physics::Physics2D::setAutoSimulation(true);
  mgrSound::resumeMusic();
}
