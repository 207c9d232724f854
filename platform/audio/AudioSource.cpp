#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Frame.h"

namespace platform {

namespace audio {
namespace {

struct BackendState {
  std::shared_ptr<NullAudioBackend> null = std::make_shared<NullAudioBackend>();
  std::shared_ptr<AudioBackend> installed;
};
BackendState& state() {
  static BackendState s;
  return s;
}

const int kResetHook = registerResetHook("audio", [] {
  state().installed.reset();
  state().null->clear();
});

}  // namespace

std::vector<Call> NullAudioBackend::callsOf(CallKind kind, const std::string& clip) const {
  std::vector<Call> out;
  for (const auto& c : calls_)
    if (c.kind == kind && (clip.empty() || c.clip == clip)) out.push_back(c);
  return out;
}

AudioBackend& backend() {
  (void)kResetHook;
  auto& s = state();
  if (s.installed) return *s.installed;
  return *s.null;
}

void setBackend(std::shared_ptr<AudioBackend> b) { state().installed = std::move(b); }

NullAudioBackend& recorder() { return *state().null; }

}  // namespace audio

namespace {
audio::Call callOf(const AudioSource& s, audio::CallKind kind, const std::shared_ptr<AudioClip>& clip, float volume) {
  const GameObject* go = s.gameObject();
  return audio::Call{kind, s.instanceId(), go ? go->name() : std::string(), clip ? clip->name() : std::string(),
                     s.loop, volume, clip};
}
}  // namespace

void AudioSource::setVolume(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == volume_) return;
  volume_ = v;
  audio::backend().submit(callOf(*this, audio::CallKind::Volume, clip, volume_));
}

void AudioSource::play() {
  if (!clip) return;
  playing_ = true;
  audio::backend().submit(callOf(*this, audio::CallKind::Play, clip, volume_));
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  playing_ = true;
  audio::backend().submit(callOf(*this, audio::CallKind::PlayOneShot, oneShot, volume_ * volumeScale));
}

void AudioSource::stop() {
  if (!playing_) return;
  playing_ = false;
  audio::backend().submit(callOf(*this, audio::CallKind::Stop, clip, volume_));
}

void AudioSource::onDestroy() { stop(); }

}  // namespace platform
