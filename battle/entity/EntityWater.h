// A timed potion on the hero, made by the battle's addWater and held in its potion list. The
// plain kinds here switch their hero value on at the start and off at the end; the combat
// content may give the kinds their views and more.
#pragma once

#include <memory>
#include <string>

namespace db_d {
struct water_db;
}
class Hero;
class ValueIterators;

class EntityWater {
 public:
  virtual ~EntityWater();

  std::string waterId;
  std::shared_ptr<db_d::water_db> data;
  float totalTime = 0;
  float leftTime = 0;

  // The plain potion of a kind "1" to "5"; null for any other id.
  static std::shared_ptr<EntityWater> plain(const std::string& waterId);

  // Reads its row, restarts its time and switches its effect on.
  virtual void start();
  // Its full time again.
  void resetDeltaTime();
  // Advances; at the end its effect goes off once.
  virtual void updateTick(float dt);
  bool isFinish() const { return finished_; }

 protected:
  virtual void onStart() {}
  virtual void onFinish() {}
  Hero* hero() const;

 private:
  bool finished_ = false;
};

// Kinds "2" to "5": the row's param in the potion slot of one of the hero's values.
class EntityWaterHeroProp : public EntityWater {
 public:
  enum class Prop { Power, Speed, Exp, JianShang };
  explicit EntityWaterHeroProp(Prop prop) : prop(prop) {}
  Prop prop;

 protected:
  void onStart() override;
  void onFinish() override;

 private:
  void setSlot(float value);
};

// Kind "1": the hero reveals invisible monsters while it lasts.
class EntityWaterShowInvisible : public EntityWater {
 protected:
  void onStart() override;
  void onFinish() override;
};
