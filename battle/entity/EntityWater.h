// A timed potion on the hero, made by the battle's addWater and held in its potion list: one tick
// of the row's time. The kinds switch their hero value on at the start and off at the stop.
#pragma once

#include <memory>
#include <string>

#include "battle/entity/EntityCycle.h"

class Hero;
class ValueIterators;

class EntityWater : public EntityCycle {
 public:
  // Reads the water_db row: param and one tick of its time (a missing row: 0 and 0).
  explicit EntityWater(std::string waterId);
  ~EntityWater() override;

  std::string waterId;
  float param = 0;

  // The potion of a kind "1" to "5" on the battle's hero; null for any other id or without a hero.
  static std::shared_ptr<EntityWater> plain(const std::string& waterId);

  // The current tick again from its full length.
  void resetDeltaTime() { leftDeltaTime = deltaTime; }
};

// Kinds "2" to "5": param in the potion slot `valueId` of one of the hero's values. The hero is
// held weakly: the value lives in it.
class EntityWaterHeroProp : public EntityWater {
 public:
  EntityWaterHeroProp(std::string waterId, ValueIterators& heroValue, int valueId, std::weak_ptr<Hero> owner);

  ValueIterators* heroValue;
  int valueId;

 protected:
  void onStart() override;
  void onStop() override;

 private:
  void setSlot(float value);
  std::weak_ptr<Hero> owner_;
};

// Kind "1": the hero reveals invisible monsters while it lasts.
class EntityWaterShowInvisible : public EntityWater {
 public:
  EntityWaterShowInvisible(std::string waterId, std::weak_ptr<Hero> owner);

 protected:
  void onStart() override;
  void onStop() override;

 private:
  std::weak_ptr<Hero> owner_;
};
