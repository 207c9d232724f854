/*
 * Runs a radial blur over time on the camera that shares this component's object. Enabling
 * restarts the clock and hands the material to the camera, each update turns elapsed time into a
 * factor, and onTweenUpdate turns the factor into the strength written to the material.
 */
#include "framework/ui/GTweenBlur.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/ComponentFields.h"

GTweenBlur::GTweenBlur() : _Material(std::make_shared<platform::Material>("RadialBlur", "")) {
  _Material->shader = platform::render::Camera::kRadialBlurShader;
}

void GTweenBlur::setFields(const nlohmann::ordered_json& f) {
  namespace fields = platform::fields;
  fields::read(f, "startX", startX);
  fields::read(f, "startY", startY);
  fields::read(f, "from", from);
  fields::read(f, "to", to);
  fields::read(f, "value", value);
  fields::read(f, "duration", duration);
}

void GTweenBlur::start() {
  m_FactorID = kFactor;
  m_StartXID = kStartX;
  m_StartYID = kStartY;
  SetCenter(startX, startY);
  _Material->floats[m_FactorID] = value;
}

void GTweenBlur::SetCenter(float centerX, float centerY) {
  startX = centerX;
  startY = centerY;
  if (!_Material) return;
  // The IDs stay empty until start() has run; the constant names let the centre be moved before
  // that.
  _Material->floats[m_StartXID.empty() ? kStartX : m_StartXID] = centerX;
  _Material->floats[m_StartYID.empty() ? kStartY : m_StartYID] = centerY;
}

void GTweenBlur::onTweenUpdate(float factor) {
  factor_ = factor;
  value = from + (to - from) * factor;
  if (_Material) _Material->floats[m_FactorID.empty() ? kFactor : m_FactorID] = value;
}

void GTweenBlur::onEnable() {
  elapsed_ = 0;
  running_ = true;
  attach(true);
}

void GTweenBlur::onDisable() { attach(false); }

void GTweenBlur::update(float dt) {
  if (!running_) return;
  elapsed_ += dt;
  // With duration 2, 0.5 s elapsed gives 0.25. The cap at 1 makes the last update land on `to`;
  // running_ is cleared before that update is applied.
  const float f = duration > 0 ? std::min(1.0f, elapsed_ / duration) : 1.0f;
  running_ = f < 1;
  onTweenUpdate(f);
}

void GTweenBlur::attach(bool on) {
  auto* cam = getComponent<platform::render::Camera>();
  if (!cam) return;
  // Only this component's own material is taken off, so an effect that someone else has set since
  // stays.
  if (on) cam->setImageEffect(_Material);
  else if (cam->imageEffect() == _Material) cam->setImageEffect(nullptr);
}
