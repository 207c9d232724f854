// Project-wide physics settings (gravity, the layer collision matrix) and the game's shortcuts to
// the current scene's world (its simulation switch and queries). Settings survive scene changes;
// the world's state does not.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::physics {

class Physics2D {
 public:
  static constexpr int kAllLayers = PhysicsWorld::kAllLayers;
  using Matrix = std::array<uint32_t, 32>;

  // Down at 9.81 until the game sets its own.
  static Vector2 gravity();
  static void setGravity(Vector2 gravity);

  // Which layers meet: bit b of row a. Every layer meets every other until a layer file says
  // otherwise. Changes reach the current world at once.
  static const Matrix& collisionMatrix();
  static void setCollisionMatrix(const Matrix& matrix);
  static bool getIgnoreLayerCollision(int layerA, int layerB);
  static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static int getLayerCollisionMask(int layer);

  // The current world's switch; a world made later starts switched on.
  static bool autoSimulation();
  static void setAutoSimulation(bool on);
  // One step of the current world now (tests, tools).
  static void simulate();
  static void syncTransforms();

  // The current world's queries (nothing is found while there is no world).
  static RaycastHit2D raycast(Vector2 origin, Vector2 direction, float distance = PhysicsWorld::kInfinity,
                              int layerMask = kAllLayers);
  static Collider2D* overlapPoint(Vector2 point, int layerMask = kAllLayers);
  static int overlapPointAll(Vector2 point, int layerMask, std::vector<Collider2D*>& out);
  static Collider2D* overlapCircle(Vector2 center, float radius, int layerMask = kAllLayers);
  static int overlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out);
};

}  // namespace platform::physics
