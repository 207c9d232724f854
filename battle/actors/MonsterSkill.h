// A skill pickup in monster form: it stands still, bullets fly through it, and the hero collects
// it by touching it: it dies with its drops and the hero gets the row's dropSkillId.
#pragma once

#include "battle/actors/Monster.h"

class MonsterSkill : public Monster {
 public:
  using Monster::setMoveType;
  void OnEntityLoaded() override;
  // 1: bullets pass through without hitting.
  int onHurtBefore(EntityBullet& bullet) override;
  // Always the standing mover.
  void setMoveType(int type, platform::Vector3 dest) override;

 private:
  void onTouch(platform::physics::Collider2D* other);
};
