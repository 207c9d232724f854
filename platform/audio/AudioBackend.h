// Where sound goes. Sources report what they were asked to do to the installed backend; the null
// backend (installed by default, headless) plays nothing and, while recording is on (the test
// fixture turns it on), records the calls, in order, for tests to read. Off, a long headless run
// keeps nothing and a sound costs no allocation.
// A mixer backend later implements the same interface and changes nothing above it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace platform {

class AudioSource;

namespace audio {

enum class CallKind { Play, PlayOneShot, Stop, Volume };

// One request of a source. `source` is the source object's name at the time of the call.
struct Call {
  CallKind kind;
  int64_t sourceId = 0;
  std::string source;
  std::string clip;  // the clip's name ("" for none)
  bool loop = false;
  float volume = 1;  // the source's volume; for a one-shot, volume x its scale
  std::shared_ptr<AudioClip> clipAsset;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void submit(const Call& call) = 0;
};

class NullAudioBackend final : public AudioBackend {
 public:
  void submit(const Call& call) override {
    if (recording_) calls_.push_back(call);
  }
  // Off at start and after a reset.
  void setRecording(bool on) { recording_ = on; }
  const std::vector<Call>& calls() const { return calls_; }
  // Calls of one kind, optionally only those of one clip.
  std::vector<Call> callsOf(CallKind kind, const std::string& clip = {}) const;
  void clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  bool recording_ = false;
};

AudioBackend& backend();
// Null goes back to the recording null backend.
void setBackend(std::shared_ptr<AudioBackend> backend);
// The recording backend (also while another is installed, it then records nothing).
NullAudioBackend& recorder();

}  // namespace audio
}  // namespace platform
