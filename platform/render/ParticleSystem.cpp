#include "platform/render/ParticleSystem.h"

#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

namespace platform::render {

template <class F>
void ParticleSystem::forEach(bool withChildren, F&& f) {
  if (!withChildren || !gameObject()) {
    f(*this);
    return;
  }
  // This effect and every effect below it, inactive ones included (they start when shown).
  for (auto* ps : gameObject()->getComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::play(bool withChildren) {
  forEach(withChildren, [](ParticleSystem& ps) {
    if (ps.playing_ && ps.emitting_) return;  // playing on keeps its time, as the engine does
    ps.playing_ = ps.emitting_ = true;
    ps.time_ = 0;
    ++ps.playCount_;
  });
}

void ParticleSystem::stop(bool withChildren, bool clear) {
  forEach(withChildren, [clear](ParticleSystem& ps) {
    if (!ps.playing_) return;
    ps.emitting_ = false;
    ps.stopTime_ = ps.time_;
    if (clear) ps.playing_ = false;
  });
}

void ParticleSystem::clear(bool withChildren) {
  forEach(withChildren, [](ParticleSystem& ps) {
    // Clearing takes the particles away; an emitting effect keeps playing.
    if (!ps.emitting_) ps.playing_ = false;
  });
}

Rect ParticleSystem::bounds() const {
  if (!transform()) return {};
  Vector3 p = transform()->position();
  return {p.x - 0.5f, p.y - 0.5f, 1, 1};
}

void ParticleSystem::onEnable() {
  Renderer::onEnable();
  // Shown again (a pooled effect): starts over, as the engine's play-on-awake does.
  if (playOnAwake_) {
    playing_ = false;
    play(false);
  }
}

void ParticleSystem::onDisable() {
  Renderer::onDisable();
  playing_ = emitting_ = false;
}

void ParticleSystem::update(float dt) {
  if (!playing_) return;
  time_ += dt * simulationSpeed_;
  if (emitting_ && !loop_ && time_ >= duration_) {
    emitting_ = false;
    stopTime_ = duration_;
  }
  if (!emitting_ && time_ >= stopTime_ + startLifetime_) playing_ = false;
}

void ParticleSystem::setFields(const nlohmann::ordered_json& f) {
  Renderer::setFields(f);
  fields::read(f, "duration", duration_);
  fields::read(f, "loop", loop_);
  fields::read(f, "startLifetime", startLifetime_);
  fields::read(f, "playOnAwake", playOnAwake_);
  fields::read(f, "simulationSpeed", simulationSpeed_);
  fields::read(f, "startColor", startColor_);
}

}  // namespace platform::render
