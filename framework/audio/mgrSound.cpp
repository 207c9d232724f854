/*
 * Plays one-shot sounds, one looping sound and one music track through three audio sources that
 * awake creates as children of the component's object. Names and table ids lead to a clip load
 * whose callback starts playback, so the switches are checked again once the clip arrives. The
 * on/off switches live in the save record, while the sources, clip cache and last music name are
 * static. Until awake has run, play calls make no sound.
 */
#include "framework/audio/mgrSound.h"

#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/res/ResLoader.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"

using platform::AudioClip;
using platform::AudioSource;

namespace {

const int kResetHook = platform::registerResetHook("mgrSound", [] { mgrSound::resetForTests(); });

// The file name of a sound_db row; none without the tables or the row.
std::optional<std::string> soundFileOf(const std::string& id) {
  if (!db::allDbs) return std::nullopt;
  auto row = db::allDbs->sound_db.get(id);
  if (!row) return std::nullopt;
  return row->fileName;
}

}  // namespace

// A missing or empty record counts as on, so a new player hears both music and sound; a stored
// value other than "1" means off.
bool mgrSound::switchOn(const char* key) {
  auto v = FileRecord::getData(key);
  return !v || v->empty() || *v == "1";
}

bool mgrSound::musicEnabled() { return switchOn(RECORD_KEY_MUSIC); }

// The record is written first because resumeMusic reads the switch and would do nothing while it
// still said off.
void mgrSound::setMusicEnabled(bool on) {
  FileRecord::setData(RECORD_KEY_MUSIC, std::string(on ? "1" : "0"));
  if (on) resumeMusic();
  else pauseMusic();
}

bool mgrSound::soundEnabled() { return switchOn(RECORD_KEY_SOUND); }

void mgrSound::setSoundEnabled(bool on) {
  FileRecord::setData(RECORD_KEY_SOUND, std::string(on ? "1" : "0"));
  if (on) resumeSound();
  else pauseSound();
}

// Reports 1 while there is no source; the setter also adjusts the looping source, but only the
// one-shot source is read.
float mgrSound::soundVolume() { return soundAudioSource ? soundAudioSource->volume() : 1.0f; }

void mgrSound::setSoundVolume(float volume) {
  if (soundAudioSource) soundAudioSource->setVolume(volume);
  if (loopSoundAudioSource) loopSoundAudioSource->setVolume(volume);
}

void mgrSound::resumeSound() { setSoundVolume(1); }

// One-shots are cut off, but the looping source is only muted: it runs on silently and is heard
// again after resumeSound.
void mgrSound::pauseSound() {
  setSoundVolume(0);
  if (soundAudioSource) soundAudioSource->stop();
}

void mgrSound::loadClip(const std::string& name, std::function<void(std::shared_ptr<AudioClip>)> done) {
  ResLoader::loadRes<AudioClip>(kSoundPath + name, std::move(done));
}

// The first use of a name loads its clip and plays it on arrival; later uses play straight from
// the cache.
void mgrSound::playSound(const std::string& name) {
  if (!soundEnabled()) return;
  if (auto it = clipCache.find(name); it != clipCache.end()) {
    if (it->second) playSound(it->second);
    return;
  }
  loadClip(name, [name](std::shared_ptr<AudioClip> clip) {
    // A null clip is stored as well, so a name that failed to load stays silent and is not
    // requested again.
    clipCache[name] = clip;
    if (clip) playSound(clip);
  });
}

void mgrSound::playSound(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || !soundAudioSource || !soundEnabled() || soundVolume() <= 0) return;
  soundAudioSource->playOneShot(clip);
}

void mgrSound::playSoundById(const std::string& id) {
  if (auto file = soundFileOf(id)) playSound(*file);
}

// Stores the earliest time the name may play again. With deltaTime 0.5 at time 10 the entry is
// 10.5: a call at 10.3 is dropped without extending the wait, and one at 10.5 plays.
void mgrSound::playSoundIfTimeout(const std::string& name, float deltaTime) {
  if (!soundEnabled()) return;
  float now = platform::Time::time();
  if (auto it = soundPlayTime.find(name); it != soundPlayTime.end() && now < it->second) return;
  soundPlayTime[name] = now + deltaTime;
  playSound(name);
}

void mgrSound::playSoundLoopById(const std::string& id) {
  auto file = soundFileOf(id);
  if (!file || !soundEnabled()) return;
  playLoop(*file);
}

// There is a single looping source, so a new loop replaces the one before it.
void mgrSound::playLoop(const std::string& fileName) {
  loadClip(fileName, [fileName](std::shared_ptr<AudioClip> clip) {
    // The switch may have been turned off while the clip loaded.
    if (!clip || !loopSoundAudioSource || !soundEnabled() || soundVolume() <= 0) return;
    loopSoundAudioSource->loop = true;
    loopSoundAudioSource->clip = clip;
    loopSoundAudioSource->play();
    loopSoundAudioSource->gameObject()->setName(fileName);
  });
}

void mgrSound::pauseSoundLoop() {
  if (loopSoundAudioSource) loopSoundAudioSource->stop();
}

// While music is off only the name is kept, so that switching music on starts the track last asked
// for.
void mgrSound::playMusic(const std::string& name, bool loop) {
  if (name.empty()) return;
  if (!musicEnabled()) {
    lastMusicName = name;
    return;
  }
  loadClip(name, [name, loop](std::shared_ptr<AudioClip> clip) {
    if (!clip || !musicAudioSource || !musicEnabled()) return;
    musicAudioSource->loop = loop;
    musicAudioSource->clip = clip;
    musicAudioSource->play();
    lastMusicName = name;
    // The object's name records which track the source holds; resumeMusic compares it with
    // lastMusicName.
    musicAudioSource->gameObject()->setName(name);
  });
}

void mgrSound::playMusicById(const std::string& id, bool loop) {
  if (auto file = soundFileOf(id)) playMusic(*file, loop);
}

// If the source already holds the wanted track, it plays again without a load and with its loop
// setting. If track B was asked for while music was off and the source still holds A, the names
// differ and B is loaded, looping.
void mgrSound::resumeMusic() {
  if (!lastMusicName || !musicEnabled()) return;
  if (musicAudioSource && musicAudioSource->clip && musicAudioSource->gameObject()->name() == *lastMusicName) {
    musicAudioSource->play();
    return;
  }
  playMusic(*lastMusicName, true);
}

void mgrSound::pauseMusic() {
  if (musicAudioSource) musicAudioSource->stop();
}

void mgrSound::awake() {
  (void)kResetHook;
  // Separate sources let music, loop and one-shots be stopped and set to a volume independently.
  auto make = [this] {
    auto child = platform::GameObject::create(kSourceName, gameObject());
    auto source = child->addComponent<AudioSource>();
    source->bypassEffects = true;
    return source;
  };
  soundAudioSource = make();
  loopSoundAudioSource = make();
  musicAudioSource = make();
  // Marks the source as holding no track until playMusic renames it.
  musicAudioSource->gameObject()->setName(kNoMusic);
}

// Only forgets the sources; the static pointers must not outlive the objects of the previous run.
void mgrSound::resetForTests() {
  soundAudioSource = nullptr;
  loopSoundAudioSource = nullptr;
  musicAudioSource = nullptr;
  clipCache.clear();
  lastMusicName.reset();
  soundPlayTime.clear();
}
