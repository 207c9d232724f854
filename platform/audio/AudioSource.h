// A sound player on a scene object: one clip with loop and volume for play/stop, plus one-shot
// effects that overlap on the same source. Headless there is no clip length, so a played source
// counts as playing until it is stopped.
#pragma once

#include <memory>

#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool bypassEffects = false;

  float volume() const { return volume_; }
  // Clamped to [0, 1]; reported to the backend while playing.
  void setVolume(float v);

  // Plays `clip` from the start, also when it is playing (nothing without a clip).
  void play();
  // Plays the clip once over whatever sounds; volumeScale multiplies the source's volume.
  void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Stops the clip and every one-shot of this source.
  void stop();
  bool isPlaying() const { return playing_; }

  void onDestroy() override;

 private:
  float volume_ = 1;
  bool playing_ = false;
};

}  // namespace platform
