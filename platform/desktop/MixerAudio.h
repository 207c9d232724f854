// Sound on SDL2_mixer: an audio::AudioBackend that decodes each clip once, plays a source's clip
// on the source's own channel (loop, volume) and one-shots on free channels, and stops a
// source's one-shots with it. Without an audio device (or with a driver that cannot start) the
// game runs silent on the recording null backend, after one log line.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace platform::desktop {

class MixerAudio : public audio::AudioBackend {
 public:
  // Opens the device and installs the backend; null (one log line, the null backend stays) when
  // there is none.
  static std::shared_ptr<MixerAudio> open();
  // Puts the null backend back (the device closes when the last holder lets go).
  void uninstall();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void submit(const audio::Call& call) override;
  // Channels sounding now (sources and one-shots).
  int playingChannels() const;
  int decodedClips() const;

 private:
  MixerAudio();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::desktop
