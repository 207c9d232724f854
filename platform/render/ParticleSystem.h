// A particle effect as data: play, stop and clear (with its child effects by default), a duration
// and loop setting, and whether it is still playing. Headless nothing is simulated: a non-looping
// effect counts as playing for `duration` plus `startLifetime` seconds of scaled time after
// play, as the last particles would live that long. Play-on-awake effects start whenever their
// object is shown; hiding one stops and clears it.
#pragma once

#include "platform/render/Renderer.h"

namespace platform::render {

class ParticleSystem : public Renderer {
 public:
  ParticleSystem() = default;
  RendererKind kind() const override { return RendererKind::Particles; }

  void play(bool withChildren = true);
  // Stops emitting; with clear the effect ends at once, otherwise its particles live out.
  void stop(bool withChildren = true, bool clear = false);
  void clear(bool withChildren = true);
  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_; }
  bool isEmitting() const { return emitting_; }
  // Seconds since the last play.
  float time() const { return time_; }

  float duration() const { return duration_; }
  void setDuration(float d) { duration_ = d; }
  bool loop() const { return loop_; }
  void setLoop(bool l) { loop_ = l; }
  float startLifetime() const { return startLifetime_; }
  void setStartLifetime(float t) { startLifetime_ = t; }
  bool playOnAwake() const { return playOnAwake_; }
  float simulationSpeed() const { return simulationSpeed_; }
  void setSimulationSpeed(float s) { simulationSpeed_ = s; }
  const Color& startColor() const { return startColor_; }
  void setStartColor(const Color& c) { startColor_ = c; }
  // Plays started so far, for tests and the developer panel.
  int playCount() const { return playCount_; }

  // A box of one unit around the object (the effects are small and follow their object).
  Rect bounds() const override;
  void update(float dt) override;
  // "duration", "loop", "startLifetime", "playOnAwake", "simulationSpeed", "startColor", plus
  // the renderer's fields.
  void setFields(const nlohmann::ordered_json& fields) override;

 private:
  void onEnable() override;
  void onDisable() override;
  template <class F>
  void forEach(bool withChildren, F&& f);

  float duration_ = 5;
  bool loop_ = true;
  float startLifetime_ = 1;
  bool playOnAwake_ = true;
  float simulationSpeed_ = 1;
  Color startColor_ = Color::white();
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float stopTime_ = 0;  // when emitting stopped, for the particles' life out
  int playCount_ = 0;
};

}  // namespace platform::render
