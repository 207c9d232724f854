#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <string_view>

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
  state().null->setRecording(false);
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
// Sends one call. The names go into a call kept for reuse (they would spill onto the heap every
// time otherwise); a call sent while another is being sent gets its own.
void submit(const AudioSource& s, audio::CallKind kind, const std::shared_ptr<AudioClip>& clip, float volume) {
  // Never destroyed: a source may still stop while the statics go at exit.
  static audio::Call* const reused = new audio::Call();
  static bool sending = false;
  audio::Call fresh;
  audio::Call& call = sending ? fresh : *reused;
  const GameObject* go = s.gameObject();
  call.kind = kind;
  call.sourceId = s.instanceId();
  call.source.assign(go ? std::string_view(go->name()) : std::string_view());
  call.clip.assign(clip ? std::string_view(clip->name()) : std::string_view());
  call.loop = s.loop;
  call.volume = volume;
  call.clipAsset = clip;
  struct Done {
    bool& sending;
    bool was;
    audio::Call& call;
    ~Done() {
      sending = was;
      call.clipAsset.reset();  // the clip is not held past its call
    }
  } done{sending, sending, call};
  sending = true;
  audio::backend().submit(call);
}
}  // namespace

void AudioSource::setVolume(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == volume_) return;
  volume_ = v;
  submit(*this, audio::CallKind::Volume, clip, volume_);
}

void AudioSource::play() {
  if (!clip) return;
  playing_ = true;
  submit(*this, audio::CallKind::Play, clip, volume_);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  playing_ = true;
  submit(*this, audio::CallKind::PlayOneShot, oneShot, volume_ * volumeScale);
}

void AudioSource::stop() {
  if (!playing_) return;
  playing_ = false;
  submit(*this, audio::CallKind::Stop, clip, volume_);
}

void AudioSource::onDestroy() { stop(); }

}  // namespace platform
