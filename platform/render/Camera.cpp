/*
 * Finds the active cameras and converts points between world, view, viewport and screen space for
 * an orthographic view. World points pass through the object's inverse placement into view space,
 * are divided by the view size to give 0..1 viewport values, and are then scaled to the camera's
 * part of the screen; the way back reverses each step. The visible world rectangle comes from the
 * same view size and placement. Cameras join the render world when enabled and leave it when
 * disabled or destroyed.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/render/RenderGeometry.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

namespace platform::render {

Camera* Camera::main() {
  auto w = SceneManager::findWorld<RenderWorld>();
  if (!w) return nullptr;
  Camera* best = nullptr;
  // The list is scanned in full for the lowest `order`, so the result doesn't depend on how the
  // list is arranged.
  for (Camera* c : w->cameras())
    if (c->gameObject() && c->gameObject()->compareTag(kMainCameraTag) &&
        (!best || c->state_->order < best->state_->order))
      best = c;
  return best;
}

std::vector<Camera*> Camera::allCameras() {
  auto w = SceneManager::findWorld<RenderWorld>();
  if (!w) return {};
  // Sorting a copy leaves the world's own list in place. `order` breaks ties in depth, as
  // `std::sort` alone doesn't keep equal elements in sequence.
  std::vector<Camera*> out = w->cameras();
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->state_->order < b->state_->order;
  });
  return out;
}

// At least one pixel, so that `aspect()` and the screen conversions never divide by zero.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(Screen::width() * rect_.width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(Screen::height() * rect_.height))); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
// On an 800 x 400 screen with a full rect the aspect is 2, so size 5 shows 20 x 10 world units.
Vector2 Camera::viewSize() const { return {2 * orthographicSize_ * aspect(), 2 * orthographicSize_}; }

// Undoes the position first and the rotation second, the reverse of `fromView`. The object's scale
// plays no part.
Vector3 Camera::toView(const Vector3& world) const {
  if (!transform()) return world;
  return transform()->rotation().inverse() * (world - transform()->position());
}

Vector3 Camera::fromView(const Vector3& view) const {
  if (!transform()) return view;
  return transform()->position() + transform()->rotation() * view;
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
  Vector3 v = toView(world);
  Vector2 size = viewSize();
  // The view's centre is the origin in view space, so 0.5 moves it to the middle: in a 20 units
  // wide view, x = 5 gives 0.75. z stays a distance in world units.
  return {v.x / size.x + 0.5f, v.y / size.y + 0.5f, v.z};
}

Vector3 Camera::viewportToWorldPoint(const Vector3& viewport) const {
  Vector2 size = viewSize();
  return fromView({(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y, viewport.z});
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const {
  Vector3 vp = worldToViewportPoint(world);
  return {rect_.x * Screen::width() + vp.x * pixelWidth(), rect_.y * Screen::height() + vp.y * pixelHeight(), vp.z};
}

Vector3 Camera::screenToWorldPoint(const Vector3& screen) const {
  float vx = (screen.x - rect_.x * Screen::width()) / pixelWidth();
  float vy = (screen.y - rect_.y * Screen::height()) / pixelHeight();
  return viewportToWorldPoint({vx, vy, screen.z});
}

// The view is orthographic, so rays from different screen points run parallel and differ in their
// origin alone.
Ray Camera::screenPointToRay(const Vector3& screen) const {
  Vector3 forward = transform() ? transform()->forward() : Vector3::forward();
  return {screenToWorldPoint({screen.x, screen.y, nearClipPlane_}), forward};
}

// The corners are taken through the rotation before they are boxed, so a camera turned about z
// gets a rectangle larger than its view: a 10 x 10 view turned by 45 degrees needs about 14.1 x
// 14.1.
Rect Camera::worldRect() const {
  Vector2 s = viewSize();
  const Vector3 corners[4] = {fromView({-s.x / 2, -s.y / 2, 0}), fromView({s.x / 2, -s.y / 2, 0}),
                              fromView({-s.x / 2, s.y / 2, 0}), fromView({s.x / 2, s.y / 2, 0})};
  return cornersBox(corners);
}

bool Camera::sees(const Rect& b) const {
  // A box without width and height is never seen, but one with a single zero side, such as a
  // straight line, still counts. Below, touching edges count as meeting.
  if (b.width <= 0 && b.height <= 0) return false;
  Rect view = worldRect();
  return b.xMax() >= view.xMin() && b.xMin() <= view.xMax() && b.yMax() >= view.yMin() && b.yMin() <= view.yMax();
}

void Camera::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "orthographicSize", orthographicSize_);
  fields::read(f, "depth", depth_);
  fields::read(f, "cullingMask", cullingMask_);
  fields::read(f, "backgroundColor", backgroundColor_);
  if (const auto* r = fields::member(f, "rect"); r && r->is_array() && r->size() == 4) {
    // The rect is taken whole or not at all: one entry that isn't a number keeps the previous
    // rect.
    bool ok = true;
    for (const auto& v : *r) ok = ok && v.is_number();
    if (ok) rect_ = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
  }
}

void Camera::onEnable() { RenderWorld::current()->add(this); }

void Camera::onDisable() {
  if (auto w = state_->world.lock()) w->remove(this);
}

Camera::~Camera() {
  if (auto w = state_->world.lock()) w->remove(this);
}

}  // namespace platform::render
