/*
 * Holds the points of drawn lines and works out the boxes around them. A line's points are set by
 * its user and may be local to the object, in which case they are transformed whenever they are
 * read as world positions or bounded. A trail records its own points in world space: each late
 * update ages them, drops the expired ones from the front and then may add the object's present
 * position.
 */
#include "platform/render/LineRenderers.h"

#include <algorithm>

#include "platform/render/RenderGeometry.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

namespace platform::render {

// A negative count empties the line instead of turning into a huge unsigned size.
void LineRenderer::setPositionCount(int count) { positions_.resize(std::max(0, count)); }

void LineRenderer::setPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) positions_[index] = p;
}

Vector3 LineRenderer::getPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[index] : Vector3{};
}

Vector3 LineRenderer::worldPosition(int index) const {
  Vector3 p = getPosition(index);
  return useWorldSpace_ || !transform() ? p : transform()->transformPoint(p);
}

Rect LineRenderer::bounds() const {
  // Half the wider end is added around the points, because the line's width extends to both sides
  // of them.
  float margin = std::max(startWidth_, endWidth_) * 0.5f;
  if (useWorldSpace_ || !transform())
    return pointsBox(positions_.begin(), positions_.end(), margin, [](const Vector3& p) { return p; });
  const Transform* t = transform();
  return pointsBox(positions_.begin(), positions_.end(), margin, [t](const Vector3& p) { return t->transformPoint(p); });
}

void LineRenderer::setFields(const nlohmann::ordered_json& f) {
  Renderer::setFields(f);
  if (const auto* list = fields::member(f, "positions"); list && list->is_array()) {
    positions_.clear();
    for (const auto& p : *list) {
      Vector2 xy;
      if (!fields::toVector2(p, xy)) continue;
      // z is optional: [1, 2] becomes (1, 2, 0). Entries that don't give an x and y are skipped,
      // so later points move up an index.
      positions_.push_back({xy.x, xy.y, p.size() > 2 && p[2].is_number() ? p[2].get<float>() : 0.0f});
    }
  }
  fields::read(f, "useWorldSpace", useWorldSpace_);
  fields::read(f, "startWidth", startWidth_);
  fields::read(f, "endWidth", endWidth_);
  fields::read(f, "startColor", startColor_);
  fields::read(f, "endColor", endColor_);
}

// Index 0 is the oldest point.
Vector3 TrailRenderer::getPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_->points[index].position : Vector3{};
}

Rect TrailRenderer::bounds() const {
  const auto& pts = points_->points;
  float margin = std::max(startWidth_, endWidth_) * 0.5f;
  // Trail points were recorded in world space, so no transform is applied, unlike a local line's.
  return pointsBox(pts.begin(), pts.end(), margin, [](const Point& p) { return p.position; });
}

void TrailRenderer::lateUpdate(float dt) {
  auto& st = points_.value;
  auto& pts = st.points;
  // Ageing comes before adding, so a new point starts its first frame at age 0.
  for (auto& p : pts) p.age += dt;
  // Points age in order, so the old ones are at the front.
  auto firstLive = std::find_if(pts.begin(), pts.end(), [this](const Point& p) { return p.age < time_; });
  // A point goes once its age reaches `time_`: with 5 s, one aged exactly 5 is dropped. If none is
  // young enough, `firstLive` is the end and the trail empties.
  pts.erase(pts.begin(), firstLive);
  if (!emitting_ || !transform()) return;
  // A still object adds nothing, also once its trail has faded.
  Vector3 here = transform()->position();
  // The distance is measured from the last added point, not from the last frame, so slow movement
  // adds up: at 0.06 a frame with a minimum of 0.1, every second frame adds a point. After
  // `clear()`, `hasLast` is false and the next emitting update adds one wherever the object is.
  if (st.hasLast && Vector3::distance(st.last, here) < minVertexDistance_) return;
  pts.push_back({here, 0});
  st.last = here;
  st.hasLast = true;
}

void TrailRenderer::setFields(const nlohmann::ordered_json& f) {
  // The base class reads the fields common to renderers first; keys missing below leave their
  // values unchanged.
  Renderer::setFields(f);
  fields::read(f, "time", time_);
  fields::read(f, "emitting", emitting_);
  fields::read(f, "startWidth", startWidth_);
  fields::read(f, "endWidth", endWidth_);
  fields::read(f, "startColor", startColor_);
  fields::read(f, "endColor", endColor_);
  fields::read(f, "minVertexDistance", minVertexDistance_);
}

}  // namespace platform::render
