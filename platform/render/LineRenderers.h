// Lines and trails: a polyline with widths and colours along it (LineRenderer), and the path an
// object left behind during the last `time` seconds (TrailRenderer, which samples its object's
// position in the late update).
#pragma once

#include <vector>

#include "platform/render/Renderer.h"

namespace platform::render {

class LineRenderer : public Renderer {
 public:
  LineRenderer() = default;
  RendererKind kind() const override { return RendererKind::Line; }

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void setPositionCount(int count);
  // Out-of-range indices are ignored (and read as zero).
  void setPosition(int index, const Vector3& p);
  Vector3 getPosition(int index) const;
  void setPositions(const std::vector<Vector3>& points) { positions_ = points; }
  // Points are world positions, or local to the object when false.
  bool useWorldSpace() const { return useWorldSpace_; }
  void setUseWorldSpace(bool w) { useWorldSpace_ = w; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void setWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
  const Color& startColor() const { return startColor_; }
  const Color& endColor() const { return endColor_; }
  void setColors(const Color& start, const Color& end) { startColor_ = start; endColor_ = end; }
  // The point in world space.
  Vector3 worldPosition(int index) const;

  Rect bounds() const override;
  // "positions" ([[x, y, z], ...]), "useWorldSpace", "startWidth", "endWidth", "startColor",
  // "endColor", plus the renderer's fields.
  void setFields(const nlohmann::ordered_json& fields) override;

 private:
  std::vector<Vector3> positions_;
  bool useWorldSpace_ = true;
  float startWidth_ = 0.1f, endWidth_ = 0.1f;
  Color startColor_ = Color::white(), endColor_ = Color::white();
};

class TrailRenderer : public Renderer {
 public:
  TrailRenderer() = default;
  RendererKind kind() const override { return RendererKind::Trail; }

  // Seconds a point lives.
  float time() const { return time_; }
  void setTime(float t) { time_ = t; }
  // While false no point is added; the old ones still fade out.
  bool emitting() const { return emitting_; }
  void setEmitting(bool e) { emitting_ = e; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void setWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
  // The colour at the newest point and at the oldest.
  const Color& startColor() const { return startColor_; }
  const Color& endColor() const { return endColor_; }
  void setColors(const Color& start, const Color& end) { startColor_ = start; endColor_ = end; }
  // A new point is added once the object moved at least this far from the last one.
  float minVertexDistance() const { return minVertexDistance_; }
  void setMinVertexDistance(float d) { minVertexDistance_ = d; }
  // Drops every point (pooled objects call it before they reappear elsewhere).
  void clear() { points_.value = {}; }
  int positionCount() const { return static_cast<int>(points_->points.size()); }
  Vector3 getPosition(int index) const;

  Rect bounds() const override;
  void lateUpdate(float dt) override;
  // "time", "emitting", "startWidth", "endWidth", "startColor", "endColor", "minVertexDistance",
  // plus the renderer's fields.
  void setFields(const nlohmann::ordered_json& fields) override;

 private:
  struct Point {
    Vector3 position;
    float age = 0;
  };
  float time_ = 5;
  bool emitting_ = true;
  float startWidth_ = 1, endWidth_ = 0;
  Color startColor_ = Color::white(), endColor_ = Color::white();
  float minVertexDistance_ = 0.1f;
  struct Points {
    std::vector<Point> points;  // oldest first
    Vector3 last;               // the last one added (it may have faded out since)
    bool hasLast = false;
  };
  NotCopied<Points> points_;
};

}  // namespace platform::render
