// A pickup lying on the battle map (experience, coins, gems, heals, magnets, chests, skills,
// custom items), held in the controller's drop-item list. The kinds and their behaviour come with
// the drops; this is what the battle's list and factories set and call.
#pragma once

#include <string>

#include "battle/entity/EntityBase.h"

enum class EntityDropType : int {
  Exp = 0,
  Coin = 1,
  Diamon = 2,
  Hp = 3,
  Pickup = 4,
  Box1 = 5,
  Box2 = 6,
  Box3 = 7,
  Skill = 8,
  CustomItem = 9,
};

class EntityDropItem : public EntityBase {
 public:
  EntityDropType type = EntityDropType::Exp;
  std::string itemId;
  std::string skillId;
  float count = 0;
  int customIntValue1 = 0;
  int customIntValue2 = 0;
  int customIntValue3 = 0;

  virtual void start() {}
  // Marks it dead and for removal.
  virtual void dead();
  virtual void gotoHero() {}
};
