// The per-frame step, the monster cap, kill accounting, the pause bits and the battle's end.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/actors/MonsterCreaterWave.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/world/JoyStick.h"
#include "framework/app/Main.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/QFMath.h"
#include "framework/core/Timer.h"
#include "framework/data/RoleTables.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"
#include "progression/quest/mGoal.h"

namespace {
constexpr const char* kResumeLog = "resume:";
constexpr const char* kReviveAdPoint = "revieve";
constexpr float kStatisInterval = 2;
constexpr float kWinDelay = 1;
constexpr const char* kEndedLog = "gameOver({}): the battle has already ended";
}  // namespace

// The per-frame step.
void GameManager::update(float dt) {
  // Before the start and during a pause the whole step is skipped, so gameTime, the spawners and
  // the countdowns below all stand still together.
  if (!isStart || isPause()) return;
  // 1.
  deltaTime = dt;
  gameTime += dt;
  // 2.
  if (hero) hero->Update(dt);
  // 3. In tower defence nothing spawns and no gems grow before the defence starts.
  if (!isTaFangMode || isTaFangStart) {
    if (monCreater) monCreater->update(dt);
    if (monCreaterDayNight) monCreaterDayNight->update(dt);
    // The gain is capped in the same step: with curDiamond 99.9, dt 0.1, perSecDiamond 2 and a cap
    // of 100, the sum 100.1 is stored as 100.
    if (isTaFangMode) curDiamond = std::min(curDiamond + dt * perSecDiamond, curMaxDiamond);
  }
  // 4.
  for (size_t i = monWaveList.size(); i-- > 0;) {
    monWaveList[i]->update(dt);
    // Walking backwards keeps the erase harmless to the loop: only entries that have already had
    // their update move down one place.
    if (monWaveList[i]->isStop) monWaveList.erase(monWaveList.begin() + static_cast<long>(i));
  }
  // 5.
  if (debugMoreTime > 0) skipTime(debugMoreTime);
  // 6. to 8.
  monsterList->DoForeach();
  bulletList->DoForeach();
  dropItemList->DoForeach();
  // 9. Buildings, last to first.
  for (size_t i = buildingList.size(); i-- > 0;)
    if (i < buildingList.size()) buildingList[i]->Update(dt);
  // 10.
  updateDropItem(dt);
  // 11.
  updateClearTime();
  // 12.
  updateWater(dt);
  // 13.
  updateItemChange(dt);
  // 14.
  updateClickBuildBefore();
  // 15.
  updateAutoPickTime(dt);
  // 16.
  updateQuestMonster(dt);
  // 17.
  updateStatis(dt);
  // 18.
  updateMonCountByFps();
  // 19.
  JoyStick::updateKeyDown();
}

void GameManager::skipTime(float seconds) {
  auto skip = [seconds](MonsterCreaterBase& spawner, auto update) {
    // Raised for this one call only. Left up, it would also cover the ordinary per-frame updates
    // that follow.
    spawner.bSkipCreate = true;
    update(seconds);
    spawner.bSkipCreate = false;
  };
  if (monCreater) skip(*monCreater, [&](float t) { monCreater->update(t); });
  if (monCreaterDayNight) skip(*monCreaterDayNight, [&](float t) { monCreaterDayNight->update(t); });
  // A wave that sets isStop during the skip stays listed until the loop in update has run it once
  // more and erases it.
  for (size_t i = 0; i < monWaveList.size(); ++i) skip(*monWaveList[i], [&](float t) { monWaveList[i]->update(t); });
  updateWater(seconds);
  updateQuestMonster(seconds);
  gameTime += seconds;
  // Uses up the request; otherwise update would skip again on the next frame.
  debugMoreTime = 0;
}

void GameManager::updateAutoPickTime(float dt) { leftAutoPickTime -= dt; }

void GameManager::updateStatis(float dt) {
  leftUpdateStatisTime -= dt;
  if (leftUpdateStatisTime > 0) return;
  // The countdown restarts from the full interval, so an overshoot is dropped and a very long
  // frame still leads to a single refresh.
  leftUpdateStatisTime = kStatisInterval;
  staticMonsterKillCount();
}

void GameManager::updateMonCountByFps() {
  // 20 frames per second or fewer give 0, 50 or more give 1, with a straight line between.
  const float t = std::clamp((Main::fps - 20) / 30.0f, 0.0f, 1.0f);
  // With max_random_mon_count 200, 35 fps gives t = 0.5 and a cap of 50 + 150 * 0.5 = 125. A
  // maximum below 50 turns the slope round: the cap then rises towards 50 as the frame rate falls.
  cur_max_random_mon_count = 50 + (max_random_mon_count - 50) * t;
}

void GameManager::killOneMonster(const db_d::role_db& monsterDb, int from) {
  // 1.
  if (from == static_cast<int>(MonsterCreateFrom::Wave) && monCreater) monCreater->waveKillCount += 1;
  // 2.
  ++killCount;
  ++monsterStatis[monsterDb.id];
  // 3. The end a second later, on the interface clock, so also while paused.
  if (monsterDb.bGameOver) {
    // Equal to kWinDelay, so the hero's invincibility is set for as long as the wait before
    // gameOver(true).
    if (hero) hero->leftInvincibleTime = 1;
    Timer::callLater(kWinDelay, [this] { gameOver(true); }, this);
  }
}

// Does not set battleEnded itself; openGameOverOnce does. A defeat that offers a revive therefore
// leaves the battle open, and this method can run again for the next defeat.
void GameManager::gameOver(bool suc) {
  // A second end (the climbing tower's timer, a second bGameOver kill) would pay the result twice.
  if (battleEnded) {
    platform::log::info(fmt::format(kEndedLog, suc));
    return;
  }
  // 1. and 2.
  isSuccess = suc;
  staticMonsterKillCount();
  // 3. The day index is 0 on a map without day and night.
  if (isTaFangMode) totalCoin = static_cast<int>(std::nearbyint(dayIndex() * 100 * QFMath::random(0.8f, 1.2f)));
  // 4. and 5.
  if (suc) {
    openGameOverOnce(true);
    return;
  }
  // The hero's own revive is looked at first; the ad placement is queried only without one and
  // with adRevieveCount above 0.
  const bool canRevive = (hero && hero->reviveValue > 0) || (adRevieveCount > 0 && BattleSeams::getActive(kReviveAdPoint));
  if (canRevive)
    BattleSeams::openRevive();
  else
    openGameOverOnce(false);
}

bool GameManager::openGameOverOnce(bool suc) {
  if (battleEnded) {
    platform::log::info(fmt::format(kEndedLog, suc));
    return false;
  }
  // Set before the panel opens, so a call that arrives while it is opening is already turned away
  // by the check above.
  battleEnded = true;
  BattleSeams::openGameOver(suc);
  return true;
}

// Each reason to pause has its own bit. After pause(1) and pause(2), resume(1) leaves 2 and the
// battle stays paused; resume(2) then restarts it. Bits are not counted, so two pauses with the
// same bit are undone by one resume.
void GameManager::pause(int flag) {
  pauseFlag |= flag;
  platform::physics::Physics2D::setAutoSimulation(false);
  mgrSound::pauseMusic();
}

void GameManager::resume(int flag) {
  pauseFlag &= ~flag;
  platform::log::info(fmt::format("{}{}", kResumeLog, pauseFlag));
  // Physics and music restart only when the last bit is gone and a controller instance is set.
  if (pauseFlag != 0 || !Inst) return;
  platform::physics::Physics2D::setAutoSimulation(true);
  mgrSound::resumeMusic();
}
