// The base of the scripted bosses: a monster that a wave row's move rule never moves (each kind
// moves itself), with the boss HP bar messages the kinds send to the HUD.
#pragma once

#include "battle/actors/Monster.h"

class Boss : public Monster {
 public:
  using Monster::setMoveType;
  // Both arguments are ignored: the boss takes the standing mover.
  void setMoveType(int type, platform::Vector3 dest) override;

  // "SHOW_BOSS_HP": true shows the bar full, false hides it (delivered at once).
  static void showBossHp(bool shown);
  // "UPDATE_BOSS_HP" with the remaining HP fraction (delivered at once).
  static void updateBossHp(float leftHpPercent);

 protected:
  static int verdict(BulletAttackBefore v) { return static_cast<int>(v); }
};
