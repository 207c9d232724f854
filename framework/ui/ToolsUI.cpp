/*
 * Computes positions, curved tweens, touch handling and scale loops for screens, keeping no state
 * in the class. Touch positions are multiplied by contentScaleFactor when an event arrives, and
 * the hit test divides by the same factor to compare in root units. World positions pass through
 * the camera's screen point, are flipped to a top-left origin and then made local to a node.
 */
#include "framework/ui/ToolsUI.h"

#include <cmath>

#include "framework/ui/BezierUtil.h"
#include "framework/ui/Director.h"
#include "platform/assets/Asset.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/GRoot.h"

using namespace platform::ui;
using platform::Vector2;
using platform::Vector3;
namespace tw = platform::tween;

Vector2 ToolsUI::stageCenter() { return {GRoot::inst()->width() * 0.5f, GRoot::inst()->height() * 0.5f}; }

Vector2 ToolsUI::getOffsetCenter(float offsetX, float offsetY) { return stageCenter() + Vector2{offsetX, offsetY}; }

tw::Tween ToolsUI::createBezier(float time, const Vector3& from, const Vector3& to, PointSetter setter,
                                float radiusRate, int pathCount) {
  // The control point lies on a circle in the xy plane around the midpoint. From (0, 0, 0) to
  // (100, 0, 0) with rate 0.5, the radius is 50 around (50, 0).
  float d = (to - from).magnitude();
  float a = platform::Random::range(0.0f, 2.0f * 3.14159265f);
  Vector3 mid = (from + to) * 0.5f;
  Vector3 control{mid.x + d * radiusRate * std::cos(a), mid.y + d * radiusRate * std::sin(a), mid.z};
  return createBezier(std::move(setter), pathCount, time, from, control, to);
}

tw::Tween ToolsUI::createBezier(PointSetter setter, int pathCount, float time, const Vector3& start,
                                const Vector3& control, const Vector3& end) {
  auto path = std::make_shared<std::vector<Vector3>>(BezierUtil::GetBezier2Path(pathCount, start, control, end));
  return tw::fromTo<float>(
      [path, setter = std::move(setter)](const float& v) {
        if (setter) setter(lerpPath(*path, v));
      },
      0.0f, 1.0f, time);
}

Vector3 ToolsUI::lerpPath(const std::vector<Vector3>& path, float t) {
  if (path.empty()) return {};
  t = std::clamp(t, 0.0f, 1.0f);
  if (path.size() == 1 || t == 0) return path.front();
  if (t == 1) return path.back();
  // Segments get equal shares of t whatever their length: with 5 points and t 0.3, s is 1.2, which
  // is 0.2 of the way from point 1 to point 2.
  float s = t * static_cast<float>(path.size() - 1);
  int a = static_cast<int>(std::floor(s));
  int b = static_cast<int>(std::ceil(s));
  if (a == b) return path[a];
  float f = s - static_cast<float>(a);
  return path[a] + (path[b] - path[a]) * f;
}

void ToolsUI::registerTouch(GObject* node, QFTouchCallback callback) {
  if (!node || node->isDisposed()) return;
  auto ctx = std::make_shared<QFTouchEventContext>();
  auto handle = node->handle<GObject>();
  // Shared by the four handlers; forgets the record once the node is gone.
  auto state = std::make_shared<std::shared_ptr<QFTouchEventContext>>(ctx);
  auto cb = std::make_shared<QFTouchCallback>(std::move(callback));
  // Each handler must ask this before using the record, because a failed check releases it and the
  // handlers dereference it without a null test.
  QFCheckFunFunction valid = [handle, state] {
    auto n = handle.lock();
    if (n && !n->isDisposed()) return true;
    state->reset();
    return false;
  };
  auto globalPos = [](const EventContext& e) {
    return Vector2{e.inputEvent.x, e.inputEvent.y} * GRoot::inst()->contentScaleFactor();
  };
  auto call = [cb](QFTouchEventContext& c) {
    if (*cb) (*cb)(c);
  };

  node->onClick().set([=](EventContext& e) {
    if (!valid()) return;
    // The local copy keeps the record alive through the callback, even if a nested event finds the
    // node disposed and resets state.
    auto c = *state;
    c->curPos = globalPos(e);
    c->bClick = true;
    call(*c);
    c->bClick = false;
  });
  // bBegin is true only during this callback, while bTouch stays set until the touch ends;
  // startPos remains for the later move and end events.
  node->onTouchBegin().set([=](EventContext& e) {
    if (!valid()) return;
    auto c = *state;
    c->curPos = globalPos(e);
    c->startPos = c->curPos;
    c->bBegin = true;
    c->bTouch = true;
    // Capturing keeps move and end events coming after the finger leaves the node, so the end
    // handler can report a release outside as a cancel.
    e.captureTouch();
    call(*c);
    c->bBegin = false;
  });
  node->onTouchMove().set([=](EventContext& e) {
    if (!valid()) return;
    auto c = *state;
    c->curPos = globalPos(e);
    c->bMove = true;
    call(*c);
    c->bMove = false;
  });
  node->onTouchEnd().set([=](EventContext& e) {
    if (!valid()) return;
    auto c = *state;
    c->curPos = globalPos(e);
    auto n = handle.lock();
    if (n && isContainGPosFgui(n.get(), c->curPos.x, c->curPos.y))
      c->bEnd = true;
    else
      c->bCancel = true;
    call(*c);
    c->bEnd = c->bCancel = c->bTouch = false;
  });
}

bool ToolsUI::isContainGPosFgui(const GObject* node, float gx, float gy) {
  if (!node || node->isDisposed()) return false;
  float s = GRoot::inst()->contentScaleFactor();
  // Local (0, 0) is the top-left corner whatever the pivot, so the rectangle starts there.
  Vector2 o = node->localToGlobal({0, 0});
  // Width and height are in root units, so positions are divided by the factor: with factor 2, a
  // left edge at 100 and width 80 span 50 to 130, and a point at 220 becomes 110, inside.
  float left = o.x / s, top = o.y / s;
  float px = gx / s, py = gy / s;
  return left <= px && px <= left + node->width() && top <= py && py <= top + node->height();
}

void ToolsUI::drawToTexture(GObject* obj, float scale,
                            std::function<void(std::shared_ptr<platform::Texture2D>)> callback) {
  if (!obj) {
    if (callback) callback(nullptr);
    return;
  }
  // Rounded to the nearest pixel but at least 1, so 0.2 gives 1. Size and name are read now
  // because the deferred lambda does not hold the object.
  int w = std::max(1, static_cast<int>(std::lround(obj->width() * scale)));
  int h = std::max(1, static_cast<int>(std::lround(obj->height() * scale)));
  std::string name = obj->name();
  // The painting needs one drawn frame; headless it is a blank picture of the painted size.
  platform::Frame::atEndOfFrame([w, h, name, callback = std::move(callback)] {
    auto tex = std::make_shared<platform::Texture2D>(name, w, h);
    if (callback) callback(tex);
  });
}

platform::Vector3 ToolsUI::worldToUIScreenPoint(const platform::render::Camera* camera, const platform::Vector3& world) {
  if (!camera) return {};
  platform::Vector3 s = camera->worldToScreenPoint(world);
  return {s.x, static_cast<float>(platform::Screen::height()) - s.y, s.z};
}

platform::Vector3 ToolsUI::worldToLocalPoint(const platform::Vector3& world) {
  return worldToLocalPoint(Director::getLayer(0), world);
}

platform::Vector3 ToolsUI::worldToLocalPoint(const GObject* obj, const platform::Vector3& world) {
  const auto* camera = platform::render::Camera::main();
  if (!obj || !camera) return {};
  platform::Vector3 s = worldToUIScreenPoint(camera, world);
  Vector2 p = obj->globalToLocal({s.x, s.y});
  // The local point counts from the top-left corner; an anchored pivot of 0.5 on a width of 200
  // adds 100 to x.
  if (obj->pivotAsAnchor()) p += Vector2{obj->width() * obj->pivotX(), obj->height() * obj->pivotY()};
  return {p.x, p.y, 0};
}

float ToolsUI::worldDirToRotation(Vector2 dir) {
  float len = dir.magnitude();
  if (len <= 0) return 0;
  // The clamp keeps rounding from pushing the cosine past 1, where acos gives NaN. (1, 0) gives
  // 90, (-1, 0) gives -90 and (0, -1) gives 180.
  float deg = std::acos(std::clamp(dir.y / len, -1.0f, 1.0f)) * 57.29578f;
  return dir.x >= 0 ? deg : -deg;
}

tw::Sequence ToolsUI::playBreathe(GObject* node, float smallScale, float bigScale, float time, int loop,
                                  std::function<void()> callback) {
  auto seq = tw::sequence();
  if (!node) return seq;
  auto h = node->handle<GObject>();
  auto setScale = [h](const float& v) {
    if (auto n = h.lock()) n->setScale(v, v);
  };
  // The second half ends at the scale where the first began, so repeated loops join without a
  // jump.
  seq.append(tw::fromTo<float>(setScale, smallScale, bigScale, time));
  seq.append(tw::fromTo<float>(setScale, bigScale, smallScale, time));
  seq.setLoops(loop);
  seq.setTarget(platform::Ptr<platform::Object>(h));
  if (callback) seq.onComplete(std::move(callback));
  return seq;
}
