// 2D colliders. A collider is a shape of the nearest enabled Rigidbody2D on its object or above
// it; without one it is static. Its shapes follow its object's placement relative to that body,
// scale included (negative too), and change in place when that placement or its own size
// changes, so a contact goes on without an exit and a new enter. Enabling a collider adds its
// shapes at once; disabling, deactivating or destroying it removes them, and the contacts it had
// end with exits after the next step. The object's layer decides what it meets (Physics2D's
// layer matrix). A trigger collider only reports overlaps; solid pairs also push apart.
//
// A query trigger (a trigger whose body is moved by its transform, like a bullet) takes no part in
// Box2D's contacts: once per step, before the solver, the world looks its shapes up among the
// shapes of the layers its layer meets and reports the overlaps that began and ended through the
// same trigger events, in the same order. It is not found by ray and overlap queries, and two
// query triggers do not meet each other.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class b2Body;
class b2Fixture;

namespace platform::physics {

class PhysicsWorld;
struct WorldImpl;
class Rigidbody2D;
struct ShapeSink;
struct QueryShapes;

enum class ColliderKind { Circle, Box, Polygon, Tilemap };

class Collider2D : public PassiveComponent {
 public:
  ~Collider2D() override;
  virtual ColliderKind kind() const = 0;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool t);
  // Takes effect on a trigger only; switching it while in the world ends the overlaps it had
  // (exits), which are found again at the next step.
  bool queryTrigger() const { return queryTrigger_; }
  void setQueryTrigger(bool q);
  // Centre of the shape in the object's local space.
  Vector2 offset() const { return offset_; }
  void setOffset(Vector2 o);

  // The body whose shape it is now; null when static or not in the world.
  Rigidbody2D* attachedRigidbody() const { return state_->body; }
  // In a world with at least one shape.
  bool hasShapes() const;
  // World box around its shapes (as of the last step or change); zero without shapes.
  Rect bounds() const;
  // Whether the world point lies in one of its shapes.
  bool overlapPoint(Vector2 point) const;

  // "isTrigger", "queryTrigger", "offset" (and the shape's own fields in the derived types).
  void setFields(const nlohmann::ordered_json& fields) override;

 protected:
  static constexpr uint8_t kRole = 2;  // (Rigidbody2D's is 1)
  Collider2D() : PassiveComponent(kRole) {}
  Collider2D(const Collider2D&) = default;
  // The shapes in the object's local space (before its placement and scale).
  virtual void buildShapes(ShapeSink& out) const = 0;
  // Something the shapes come from changed elsewhere (a tile map): compared before each step.
  virtual uint64_t sourceVersion() const { return 0; }
  // A size or shape setting changed: the shapes are rebuilt now (in place: contacts go on).
  void markShapeChanged();

  void onEnable() override;
  void onDisable() override;
  void onTransformParentChanged() override;

 private:
  friend class PhysicsWorld;
  friend struct WorldImpl;
  friend class Rigidbody2D;
  struct State {
    std::weak_ptr<PhysicsWorld> world;
    bool attached = false;        // in the world's collider list, shapes or not
    int index = -1;               // in that list
    Rigidbody2D* body = nullptr;  // the body it belongs to, or null with its own static body
    b2Body* ownBody = nullptr;    // the static body of a collider without a rigid body
    std::vector<b2Fixture*> fixtures;
    float placement[6] = {};      // local -> body space, as the shapes were built
    int layer = 0;
    uint64_t sourceVersion = 0;
    bool shapeChanged = false;
    bool multiShape = false;  // its contacts with one collider may come from several shapes
    int changedSlot = -1;     // its own static body's, in the world's list of changed bodies
    int dirtySlot = -1;       // in the world's list of colliders to look at before the next step
    WorldImpl* home = nullptr;  // the world it is in (cleared when that world goes)
    bool sourced = false;       // its shapes come from elsewhere: compared every step
    bool query = false;       // in the world as a query trigger: its shapes live in `queried`
    std::shared_ptr<QueryShapes> queried;  // made when it first joins as a query trigger
    // The query triggers overlapping it now (it is not one itself).
    std::vector<Collider2D*> queriedBy;
  };
  // Leaves the world and joins it again (a change of how it takes part in contacts).
  void rejoin();

  bool isTrigger_ = false;
  bool queryTrigger_ = false;
  Vector2 offset_;
  NotCopied<State> state_;
};

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  ColliderKind kind() const override { return ColliderKind::Circle; }
  // Before the object's scale (the largest of its x and y scales applies).
  float radius() const { return radius_; }
  void setRadius(float r);
  // "radius", plus the collider's fields.
  void setFields(const nlohmann::ordered_json& fields) override;

 protected:
  void buildShapes(ShapeSink& out) const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  ColliderKind kind() const override { return ColliderKind::Box; }
  Vector2 size() const { return size_; }
  void setSize(Vector2 s);
  // "size", plus the collider's fields.
  void setFields(const nlohmann::ordered_json& fields) override;

 protected:
  void buildShapes(ShapeSink& out) const override;

 private:
  Vector2 size_{1, 1};
};

// A closed outline of points (offset added); a concave or long outline becomes several shapes.
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D() = default;
  ColliderKind kind() const override { return ColliderKind::Polygon; }
  const std::vector<Vector2>& points() const { return points_; }
  void setPoints(std::vector<Vector2> points);
  // "points": [[x, y], ...], plus the collider's fields.
  void setFields(const nlohmann::ordered_json& fields) override;

 protected:
  void buildShapes(ShapeSink& out) const override;

 private:
  // A unit square, as a new polygon collider has.
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// Blocks every filled cell of the render::Tilemap on its object (rows of adjacent cells become one
// box). A change of the cells rebuilds its shapes before the next step.
class TilemapCollider2D : public Collider2D {
 public:
  TilemapCollider2D() = default;
  ColliderKind kind() const override { return ColliderKind::Tilemap; }

 protected:
  void buildShapes(ShapeSink& out) const override;
  uint64_t sourceVersion() const override;
};

}  // namespace platform::physics
