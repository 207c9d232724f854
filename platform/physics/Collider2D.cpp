/*
 * Turns collider settings into outlines for Box2D and keeps colliders registered with their
 * physics world. Each collider type writes local outlines to a ShapeSink in buildShapes; the world
 * then holds them on a body as fixtures or, for query triggers, as shapes in the collider's state.
 * Size and offset changes go through markShapeChanged, while a new owner body or a switch of query
 * mode needs a detach followed by an attach. bounds and overlapPoint look at both forms.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/physics/Box2DWorld.h"
#include "platform/render/Tilemap.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

namespace platform::physics {

// ---- Shapes ----------------------------------------------------------------------------------

void ShapeSink::circle(Vector2 center, float radius) {
  LocalShape& s = shapes.emplace_back();
  s.circle = true;
  s.center = center;
  s.radius = radius;
}

void ShapeSink::convex(const Vector2* points, int count) {
  // Other counts add no shape; the upper limit is also the size of the LocalShape array copied
  // into.
  if (count < 3 || count > b2_maxPolygonVertices) return;
  LocalShape& s = shapes.emplace_back();
  s.circle = false;
  s.count = count;
  std::copy(points, points + count, s.points);
}

void ShapeSink::box(Vector2 lo, Vector2 hi) {
  const Vector2 pts[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  convex(pts, 4);
}

namespace {
// Twice the signed area of triangle o, a, b, positive when it runs counter-clockwise: (0,0),
// (1,0), (0,1) gives 1.
float cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex when the corners all turn the same way. This relies on the outline not crossing itself.
// Nearly straight corners are ignored, so an extra point along an edge does no harm.
bool isConvex(const std::vector<Vector2>& p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    float c = cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
    if (std::fabs(c) < 1e-9f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

bool insideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Needs a, b, c counter-clockwise. A point on an edge counts as inside, so an ear touching
  // another corner is refused.
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}
}  // namespace

void ShapeSink::polygon(const std::vector<Vector2>& outline, Vector2 offset) {
  if (outline.size() < 3) return;
  std::vector<Vector2> p;
  p.reserve(outline.size());
  for (Vector2 q : outline) p.push_back(q + offset);
  if (p.size() <= static_cast<size_t>(b2_maxPolygonVertices) && isConvex(p)) {
    convex(p.data(), static_cast<int>(p.size()));
    return;
  }
  // Ear clipping, counter-clockwise.
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) area += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  // A negative area means clockwise order; both the ear test and insideTriangle need the opposite.
  if (area < 0) std::reverse(p.begin(), p.end());
  std::vector<size_t> idx(p.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // Bounds the loop when no ear can be found, as with degenerate outlines: 10 points allow 100
  // tries. The triangles cut by then stay and the remainder is left out.
  size_t guard = idx.size() * idx.size();
  size_t i = 0;
  while (idx.size() > 3 && guard-- > 0) {
    size_t n = idx.size();
    Vector2 a = p[idx[(i + n - 1) % n]], b = p[idx[i % n]], c = p[idx[(i + 1) % n]];
    // An ear is a corner that turns left, is not flat, and has no other remaining corner in its
    // triangle.
    bool ear = cross(a, b, c) > 1e-9f;
    for (size_t k = 0; ear && k < n; ++k) {
      size_t v = idx[k];
      if (v == idx[(i + n - 1) % n] || v == idx[i % n] || v == idx[(i + 1) % n]) continue;
      ear = !insideTriangle(p[v], a, b, c);
    }
    if (ear) {
      const Vector2 tri[3] = {a, b, c};
      convex(tri, 3);
      // i stays put after a cut, so the following corner slides into its place and is tried next.
      idx.erase(idx.begin() + static_cast<long>(i % n));
    } else {
      ++i;
    }
  }
  if (idx.size() == 3) {
    const Vector2 tri[3] = {p[idx[0]], p[idx[1]], p[idx[2]]};
    convex(tri, 3);
  }
}

// ---- Collider2D ------------------------------------------------------------------------------

Collider2D::~Collider2D() {
  // The world is held weakly, so a collider that outlives it has nothing to leave.
  if (auto w = state_->world.lock()) w->impl().detach(this);
}

void Collider2D::onEnable() { PhysicsWorld::current()->impl().attach(this); }

void Collider2D::onDisable() {
  // Without a world, the state's body and fixture pointers lead nowhere, so the state is reset
  // instead of detached.
  if (auto w = state_->world.lock())
    w->impl().detach(this);
  else
    state_.value = State{};  // the world went with its scene
}

void Collider2D::onTransformParentChanged() {
  auto w = state_->world.lock();
  if (!w || !state_->attached) return;
  // Moved under another body (or away from one): its shapes go to the new owner.
  if (WorldImpl::findBody(this) != state_->body) {
    w->impl().detach(this);
    w->impl().attach(this);
  }
}

void Collider2D::markShapeChanged() {
  state_->shapeChanged = true;
  if (auto w = state_->world.lock()) w->impl().refreshShapes(this);
}

void Collider2D::rejoin() {
  auto w = state_->world.lock();
  if (!w || !state_->attached) return;
  w->impl().detach(this);
  w->impl().attach(this);
}

void Collider2D::setIsTrigger(bool t) {
  if (t == isTrigger_) return;
  isTrigger_ = t;
  // The two flags work together: with queryTrigger on, this change alters the form the shapes
  // take, so the collider must join anew. Otherwise the fixtures stay and just their sensor flag
  // flips.
  if (queryTrigger_) {
    rejoin();
    return;
  }
  for (b2Fixture* f : state_->fixtures) f->SetSensor(t);
}

void Collider2D::setQueryTrigger(bool q) {
  if (q == queryTrigger_) return;
  queryTrigger_ = q;
  // On a collider that is no trigger the flag is merely remembered; setIsTrigger rejoins later.
  if (isTrigger_) rejoin();
}

void Collider2D::setOffset(Vector2 o) {
  offset_ = o;
  markShapeChanged();
}

bool Collider2D::hasShapes() const {
  return !state_->fixtures.empty() || (state_->query && state_->queried && !state_->queried->shapes.empty());
}

Rect Collider2D::bounds() const {
  // The first shape replaces the box instead of being combined with it, because a new b2AABB has
  // no bounds set.
  bool any = false;
  b2AABB box;
  auto add = [&](const b2Shape& shape, const b2Transform& at) {
    b2AABB one;
    shape.ComputeAABB(&one, at, 0);
    if (any)
      box.Combine(one);
    else
      box = one;
    any = true;
  };
  for (b2Fixture* f : state_->fixtures) add(*f->GetShape(), f->GetBody()->GetTransform());
  if (const b2Body* b = state_->query && state_->queried ? WorldImpl::bodyOf(this) : nullptr)
    for (const BuiltShape& s : state_->queried->shapes) add(s.shape(), b->GetTransform());
  if (!any) return {};
  // Corners become corner and size: (1,2) to (4,6) gives 1, 2, 3, 4.
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::overlapPoint(Vector2 point) const {
  for (b2Fixture* f : state_->fixtures)
    if (f->TestPoint({point.x, point.y})) return true;
  if (const b2Body* b = state_->query && state_->queried ? WorldImpl::bodyOf(this) : nullptr)
    for (const BuiltShape& s : state_->queried->shapes)
      if (s.shape().TestPoint(b->GetTransform(), {point.x, point.y})) return true;
  return false;
}

void Collider2D::setFields(const nlohmann::ordered_json& f) {
  // Read into locals because the setters return early when the value equals the member; reading
  // straight into the member would skip their work.
  if (bool t; fields::read(f, "isTrigger", t)) setIsTrigger(t);
  if (bool q; fields::read(f, "queryTrigger", q)) setQueryTrigger(q);
  if (fields::read(f, "offset", offset_)) markShapeChanged();
}

// ---- The shapes ------------------------------------------------------------------------------

void CircleCollider2D::setRadius(float r) {
  radius_ = r;
  markShapeChanged();
}

void CircleCollider2D::setFields(const nlohmann::ordered_json& f) {
  Collider2D::setFields(f);
  if (fields::read(f, "radius", radius_)) markShapeChanged();
}

void CircleCollider2D::buildShapes(ShapeSink& out) const { out.circle(offset(), radius_); }

void BoxCollider2D::setSize(Vector2 s) {
  size_ = s;
  markShapeChanged();
}

void BoxCollider2D::setFields(const nlohmann::ordered_json& f) {
  Collider2D::setFields(f);
  if (fields::read(f, "size", size_)) markShapeChanged();
}

void BoxCollider2D::buildShapes(ShapeSink& out) const {
  // The offset is the box's centre: size (2,1) at offset (0,0) spans (-1,-0.5) to (1,0.5).
  Vector2 half = size_ * 0.5f;
  out.box(offset() - half, offset() + half);
}

void PolygonCollider2D::setPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  markShapeChanged();
}

void PolygonCollider2D::setFields(const nlohmann::ordered_json& f) {
  Collider2D::setFields(f);
  if (const auto* list = fields::member(f, "points"); list && list->is_array()) {
    std::vector<Vector2> pts;
    // Entries that do not read as a vector are dropped. The list replaces the old one even when
    // fewer than three points remain, and polygon() then adds no shape.
    for (const auto& p : *list)
      if (Vector2 q; fields::toVector2(p, q)) pts.push_back(q);
    setPoints(std::move(pts));
  }
}

void PolygonCollider2D::buildShapes(ShapeSink& out) const { out.polygon(points_, offset()); }

void TilemapCollider2D::buildShapes(ShapeSink& out) const {
  const auto* map = getComponent<render::Tilemap>();
  if (!map) return;
  Vector2 cs = map->cellSize();
  Vector2 o = offset();
  bool open = false;
  int row = 0, x0 = 0, x1 = 0;
  // x1 is one past the run's last cell: cells 2 to 4 of row 1, at cell size 1 and no offset,
  // become the box (2,1) to (5,2).
  auto flush = [&] {
    out.box({x0 * cs.x + o.x, row * cs.y + o.y}, {x1 * cs.x + o.x, (row + 1) * cs.y + o.y});
  };
  // Cells come row by row, left to right: neighbours in a row become one box.
  map->forEachTile([&](const Vector3Int& cell, const std::shared_ptr<Sprite>&) {
    if (open && cell.y == row && cell.x == x1) {
      ++x1;
      return;
    }
    if (open) flush();
    open = true;
    row = cell.y;
    x0 = cell.x;
    x1 = cell.x + 1;
  });
  // The last run has no later cell to close it.
  if (open) flush();
}

uint64_t TilemapCollider2D::sourceVersion() const {
  const auto* map = getComponent<render::Tilemap>();
  // The added 1 tells a map at version 0 from no map at all.
  return map ? map->version() + 1 : 0;
}

}  // namespace platform::physics
