// Sounds described as a few voices (a wave swept between two pitches under an attack and release
// envelope), mixed into mono samples. The same description gives the same samples everywhere.
#pragma once

#include <string>
#include <vector>

namespace snd {

constexpr int kRate = 22050;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Voice {
  Wave wave = Wave::Sine;
  float start = 0;      // seconds from the sound's start
  float length = 0.1f;  // seconds
  float from = 440;     // pitch at the start, Hz
  float to = 440;       // pitch at the end (a sweep), Hz
  float volume = 0.5f;
  float attack = 0.005f;  // seconds to full volume
  float release = 0.05f;  // seconds of fade at the end
};

struct SoundSpec {
  std::string file;  // below Game/sound/
  float seconds = 0;
  float quality = 0.3f;  // the encoder's quality, -0.1 .. 1
  std::vector<Voice> voices;
};

// A tune as voices: `notes` holds note names ("C4", "F#3", "-" a rest) one beat of `beat`
// seconds each, from `at`, in `wave` at `volume`.
void addTune(SoundSpec& s, Wave wave, float at, float beat, const std::string& notes, float volume);

std::vector<float> synthesize(const SoundSpec& s);
// A short text that names the description exactly (kept in the encoded file to tell which
// description it was made from).
std::string fingerprint(const SoundSpec& s);

// Every sound the game names, by file name.
std::vector<SoundSpec> sounds();

}  // namespace snd
