// A bare Box2D world holding copies of a battle's bodies, stepped once a frame the way the battle
// moves them: monsters steered at the hero as the follow mover does (turning at most a fixed angle
// a step, at the monster's speed), bullets teleported along their directions and sent back to the
// hero when they leave the screen. The floor the battle's own work is measured against.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

class BareWorld {
 public:
  enum class Kind { Still, Monster, Bullet };

  BareWorld();
  ~BareWorld();
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  // A copy of `from` (type, placement, fixed rotation, damping, mass, every fixture's shape,
  // sensor flag, density, friction and restitution) with `filter` on every fixture. Monsters start
  // along their current velocity, bullets along a direction from the world's own generator.
  // `sensors` are further shapes (body space) that become sensor fixtures: a query trigger's,
  // which the battle world keeps out of Box2D.
  void copyBody(const b2Body& from, Kind kind, const b2Filter& filter, const std::vector<const b2Shape*>& sensors = {});
  // The battle world's settings that change the step's work: continuous collision, sub-stepping
  // and warm starting.
  void copySettings(const b2World& from);

  // What the step steers by: the hero's place, the monsters' speed and their turn per step, the
  // bullets' speed, and the screen rectangle a bullet leaves to start again at the hero.
  b2Vec2 hero{0, 0};
  float monsterSpeed = 1;
  float maxTurn = 0.1745f;
  float bulletSpeed = 1;
  b2AABB screen{{-10, -10}, {10, 10}};
  // Seeds the bullets' directions; set before the first copyBody.
  uint64_t seed = 1;

  void step();
  // Touching contacts now; begin and end events of the last step.
  int touchingContacts() const;
  int lastStepEvents() const;
  int bodyCount() const;

 private:
  struct Counter;
  struct Mover {
    b2Body* body;
    b2Vec2 direction;
  };
  std::unique_ptr<Counter> counter_;
  b2World world_{{0, 0}};
  std::vector<Mover> monsters_, bullets_;
  uint64_t rng_ = 0;
  // A unit vector from the world's own generator.
  b2Vec2 randomDirection();
};
