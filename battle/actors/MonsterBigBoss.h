// A monster of several parts: it turns its whole body towards where it walks and a hit flashes
// every part of its view, not the main sprite alone.
#pragma once

#include <vector>

#include "battle/actors/Monster.h"

class MonsterBigBoss : public Monster {
 public:
  // Every sprite-sheet player under the view, inactive ones included, collected at binding.
  std::vector<platform::Ptr<SpriteSheetPlayer>> players;

  void OnEntityLoaded() override;
  void addHurtEffect() override;

 protected:
  void updateHurt(float dt) override;
  void updateAlive(float dt) override;
};
