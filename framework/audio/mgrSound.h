// Sound effects and music. A component of the persistent entry object whose state and operations
// are static: three sources (one-shot effects, one looping effect, music), a cache of effect
// clips, the last music, and per-effect earliest-next-play times on game time. The player's
// switches "music" and "sound" live in the save record and are read at every use.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

class mgrSound : public platform::Component {
 public:
  static constexpr const char* RECORD_KEY_MUSIC = "music";
  static constexpr const char* RECORD_KEY_SOUND = "sound";
  // Sound files by file name, extension included.
  static constexpr const char* kSoundPath = "Assets/Game/sound/";
  static constexpr const char* kSourceName = "audio";
  static constexpr const char* kNoMusic = "__none";

  static inline platform::Ptr<platform::AudioSource> soundAudioSource;
  static inline platform::Ptr<platform::AudioSource> loopSoundAudioSource;
  // Its object's name is the music it holds ("__none" at first).
  static inline platform::Ptr<platform::AudioSource> musicAudioSource;
  // A failed load is kept as null, so it is not tried again.
  static inline std::map<std::string, std::shared_ptr<platform::AudioClip>> clipCache;
  static inline std::optional<std::string> lastMusicName;
  // Earliest game time at which playSoundIfTimeout may play the effect again.
  static inline std::map<std::string, float> soundPlayTime;

  // Missing, empty or "1" reads as on.
  static bool musicEnabled();
  static void setMusicEnabled(bool on);
  static bool soundEnabled();
  static void setSoundEnabled(bool on);
  // 1 before the sources exist.
  static float soundVolume();
  static void setSoundVolume(float volume);

  static void resumeSound();
  // Volume 0 and the one-shot source stopped; a looping effect goes on silently.
  static void pauseSound();
  static void playSound(const std::string& name);
  static void playSound(const std::shared_ptr<platform::AudioClip>& clip);
  static void playSoundById(const std::string& id);
  // At most once per deltaTime seconds of game time (scaled: it stands still at time scale 0).
  static void playSoundIfTimeout(const std::string& name, float deltaTime);
  static void playSoundLoopById(const std::string& id);
  static void pauseSoundLoop();
  static void playMusic(const std::string& name, bool loop);
  static void playMusicById(const std::string& id, bool loop);
  // Restarts the last music from its beginning.
  static void resumeMusic();
  // Stops (a resumed music starts from the beginning).
  static void pauseMusic();

  // Makes the three sources under this object.
  void awake() override;

  static void resetForTests();

 private:
  static bool switchOn(const char* key);
  static void loadClip(const std::string& name, std::function<void(std::shared_ptr<platform::AudioClip>)> done);
  static void playLoop(const std::string& fileName);
};
