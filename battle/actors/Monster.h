// The enemy role, as the battle's monster list and target queries see it. The monster's life
// (movers, contact attack, drops, float and burn) comes with the monsters.
#pragma once

#include "battle/entity/EntityRole.h"

// Which spawner made a monster.
enum class MonsterCreateFrom : int { Wave = 0, Night = 1, MonsterWave = 2 };

// Reveal bits of an invisible monster.
struct ShowInvisibleFlag {
  static constexpr int Tower = 1;
  static constexpr int Potion = 2;
};

class Monster : public EntityRole {
 public:
  MonsterCreateFrom createFrom = MonsterCreateFrom::Wave;
  // Disposed, not pooled, when the monster list lets it go.
  bool destoryWhenRemove = false;
  // Touching the hero (the hero's contact relay sets it).
  bool closeToHero = false;
  int showInvisibleFlag = 0;

  // The row makes it invisible.
  bool isInvisible() const;
  // Target queries find it: not invisible, or revealed.
  bool isFindable() const { return !isInvisible() || showInvisibleFlag > 0; }
};
