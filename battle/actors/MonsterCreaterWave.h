// An owner-bound wave: one monster_wave_db table played around a monster, its owner, for as long
// as the owner lives. Plain rows spawn at the owner's spawn position.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/actors/MonsterCreater.h"
#include "framework/core/ReuseInst.h"

class EntityRole;

class MonsterCreaterWave : public MonsterCreaterBase {
 public:
  MonsterCreaterWave(const std::string& waveId, std::shared_ptr<EntityRole> owner);

  std::string waveId;
  // Reads null once the owner went back to its pool.
  ReuseInst<EntityRole> owner;
  // The owner's spawn position, taken at construction.
  std::vector<float> startPos;

  void update(float dt);
  void nextWave();
  void resetList();

 private:
  bool ownerAlive();
};
