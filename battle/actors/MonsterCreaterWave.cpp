/*
 * Plays one spawn table on its own clock until the owner dies or no orders are left, then stops.
 * The constructor fixes the start position and queues the orders; update only advances the time
 * and runs the pass.
 */
#include "battle/actors/MonsterCreaterWave.h"

#include "battle/actors/Monster.h"
#include "battle/entity/EntityRole.h"

MonsterCreaterWave::MonsterCreaterWave(const std::string& waveId_, std::shared_ptr<EntityRole> owner_)
    : MonsterCreaterBase(MonsterCreateFrom::MonsterWave), waveId(waveId_), owner(owner_) {
  if (owner_) {
    const platform::Vector2 born = owner_->bornPosition();
    // Without an owner startPos stays empty.
    startPos = {born.x, born.y};
  }
  nextWave();
}

void MonsterCreaterWave::nextWave() {
  waveList = copyWaveRows(waveId);
  curWaveTime = 0;
  resetList();
}

bool MonsterCreaterWave::ownerAlive() {
  auto o = owner.inst();
  return o && !o->isDead;
}

void MonsterCreaterWave::update(float dt) {
  if (isStop) return;
  if (ownerAlive() && !createList.empty()) {
    curWaveTime += dt;
    createList.DoForeach();
    return;
  }
  stop();
}

void MonsterCreaterWave::resetList() {
  clear();
  for (auto& row : waveList)
    if (row.startTime >= curWaveTime) addRowOrders(row, startPos);
}
