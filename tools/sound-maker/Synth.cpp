/*
 * Turns voices into mono samples. addTune converts a string of notes into voices with start times
 * and pitches, synthesize adds the voices into one buffer and limits the sum, and fingerprint
 * reduces the same description to a short hash. No state is kept between calls.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace snd {

namespace {

constexpr double kTau = 6.283185307179586;

// Semitones from A4 of a note name like "C4", "F#3", "Bb2"; false for anything else.
bool semitones(const std::string& name, int& out) {
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int n = base[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') n += 1, ++i;
  else if (name[i] == 'b') n -= 1, ++i;
  // Exactly one octave digit must remain. For "C#" the length test fails first, so nothing past
  // the end is read.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
  // A4 is 9 semitones above C in octave 4, hence 57 is taken off: A4 gives 0, C4 gives -9 and Bb2
  // gives -23.
  out = n + (name[i] - '0') * 12 - (9 + 4 * 12);
  return true;
}

}  // namespace

void addTune(SoundSpec& s, Wave wave, float at, float beat, const std::string& notes, float volume) {
  size_t pos = 0;
  int step = 0;
  while (pos < notes.size()) {
    size_t end = notes.find(' ', pos);
    if (end == std::string::npos) end = notes.size();
    std::string name = notes.substr(pos, end - pos);
    pos = end + 1;
    if (name.empty()) continue;
    int n = 0;
    if (name != "-" && semitones(name, n)) {
      float hz = static_cast<float>(440.0 * std::pow(2.0, n / 12.0));
      // Sounding for 92% of the beat leaves a small gap, so repeated notes stay distinct.
      s.voices.push_back({wave, at + step * beat, beat * 0.92f, hz, hz, volume, 0.01f, beat * 0.4f});
    }
    // Rests and unreadable names also take up a beat, which keeps later notes in time.
    ++step;
  }
}

std::vector<float> synthesize(const SoundSpec& s) {
  const size_t total = static_cast<size_t>(std::lround(s.seconds * kRate));
  std::vector<float> out(total, 0.0f);
  uint32_t noise = 0x2545f491u;  // a fixed start: the same noise on every run
  for (const Voice& v : s.voices) {
    const long first = std::lround(v.start * kRate);
    const long count = std::lround(v.length * kRate);
    double phase = 0;
    for (long k = 0; k < count; ++k) {
      const long at = first + k;
      // Parts of a voice outside the sound are dropped rather than lengthening it.
      if (at < 0 || static_cast<size_t>(at) >= total) continue;
      const double t = static_cast<double>(k) / kRate;
      // Dividing by count - 1 makes the last sample land on the end pitch; a one-sample voice
      // would otherwise divide by zero.
      const double u = count > 1 ? static_cast<double>(k) / (count - 1) : 0;
      const double hz = v.from * std::pow(static_cast<double>(v.to) / v.from, u);  // an even sweep in pitch
      // Phase is summed in cycles, so a changing pitch causes no jump in the wave.
      phase += hz / kRate;
      phase -= std::floor(phase);
      double w = 0;
      switch (v.wave) {
        case Wave::Sine: w = std::sin(kTau * phase); break;
        case Wave::Square: w = phase < 0.5 ? 0.6 : -0.6; break;
        case Wave::Saw: w = (2 * phase - 1) * 0.7; break;
        case Wave::Triangle: w = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
        case Wave::Noise:
          noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
          w = (noise / 4294967295.0) * 2 - 1;
          break;
      }
      double env = 1;
      if (v.attack > 0 && t < v.attack) env = t / v.attack;
      const double left = v.length - t;
      // Taking the smaller value lets attack and release overlap in a short voice.
      if (v.release > 0 && left < v.release) env = std::min(env, std::max(0.0, left / v.release));
      out[static_cast<size_t>(at)] += static_cast<float>(w * env * v.volume);
    }
  }
  // Overlapping voices can add up beyond full scale; peaks are cut, not scaled down.
  for (float& x : out) x = std::clamp(x, -0.98f, 0.98f);
  return out;
}

std::string fingerprint(const SoundSpec& s) {
  std::string text = s.file;
  char buf[160];
  std::snprintf(buf, sizeof buf, "|%.4f|%.3f", s.seconds, s.quality);
  text += buf;
  for (const Voice& v : s.voices) {
    // Changes smaller than the printed decimals do not alter the fingerprint.
    std::snprintf(buf, sizeof buf, "|%d,%.4f,%.4f,%.3f,%.3f,%.3f,%.4f,%.4f", static_cast<int>(v.wave), v.start, v.length,
                  v.from, v.to, v.volume, v.attack, v.release);
    text += buf;
  }
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace snd
