// sound-maker: synthesizes the sample sounds from their descriptions (Sounds.cpp) as Ogg Vorbis.
//   sound-maker write ASSETS   writes every sound below ASSETS/Game/sound/
//   sound-maker check ASSETS   checks that each committed sound decodes, was made from its current
//                              description and sounds as it does; that no two are the same bytes;
//                              that every sound file and every sound of the sound table is one the
//                              tool makes. One line per fault, exit 1 on any
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Synth.h"
#include "Vorbis.h"

namespace {

namespace fs = std::filesystem;
// Ends in a slash because file names are appended to it as plain text.
constexpr const char* kSoundDir = "Game/sound/";
// The comment tag that carries a sound's fingerprint. encode writes it and check looks it up, so
// changing it makes every file already written fail the check.
constexpr const char* kTag = "SOUND_MAKER";

bool readFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Writes a temporary file next to the target and renames it over the target, so a failed write
// leaves the previous file in place.
bool writeFile(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  // The result is not examined here: if the directory is still absent, opening the temporary file
  // fails and the write reports it.
  fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp";
  {
    // The inner scope closes the stream, and so flushes it, before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  fs::rename(tmp, path, ec);
  return !ec;
}

// The serial comes from the sound's position in the list, so inserting a sound shifts the serials,
// and thus the bytes, of those after it. check compares tag and loudness rather than re-encoded
// bytes, so files written earlier still pass.
std::string encode(const snd::SoundSpec& s, int index) {
  return snd::encodeVorbis(snd::synthesize(s), snd::kRate, s.quality, 1000 + index, {{kTag, snd::fingerprint(s)}});
}

// Goes on after a failure so that one run reports every sound that cannot be written. The index
// advances either way, which keeps the serials of later sounds unchanged.
int write(const fs::path& root) {
  int faults = 0, index = 0;
  for (const auto& s : snd::sounds()) {
    std::string bytes = encode(s, index++);
    if (bytes.empty() || !writeFile(root / kSoundDir / s.file, bytes)) {
      std::fprintf(stderr, "%s%s: cannot be written\n", kSoundDir, s.file.c_str());
      ++faults;
      continue;
    }
    std::printf("%s%s (%.2f s, %zu bytes)\n", kSoundDir, s.file.c_str(), s.seconds, bytes.size());
  }
  return faults ? 1 : 0;
}

// Loudness per 20 ms: what is heard, kept by the lossy encoding where the exact waveform is not.
std::vector<double> loudness(const std::vector<float>& x) {
  // One fiftieth of a second; at 48000 Hz that would be 960 samples. The last window may be
  // shorter and is averaged over its own length.
  const size_t window = snd::kRate / 50;
  std::vector<double> out;
  for (size_t at = 0; at < x.size(); at += window) {
    double sum = 0;
    size_t end = std::min(x.size(), at + window);
    for (size_t i = at; i < end; ++i) sum += static_cast<double>(x[i]) * x[i];
    out.push_back(std::sqrt(sum / static_cast<double>(end - at)));
  }
  return out;
}

// Tests each sound from the cheapest property to the costliest and moves to the next sound once a
// test makes the later ones pointless. The names gathered on the way then serve to find stray
// files and unknown table entries.
int check(const fs::path& root) {
  int faults = 0;
  auto fault = [&](const std::string& path, const std::string& why) {
    std::printf("%s: %s\n", path.c_str(), why.c_str());
    ++faults;
  };
  std::set<std::string> made;
  std::vector<std::pair<std::string, std::string>> bytesOf;
  for (const auto& s : snd::sounds()) {
    const std::string path = kSoundDir + s.file;
    // Recorded before the file is read, so a missing sound is reported once and not again for each
    // table row naming it.
    made.insert(s.file);
    std::string bytes;
    if (!readFile(root / path, bytes)) {
      fault(path, "missing (run sound-maker write)");
      continue;
    }
    for (const auto& [other, otherBytes] : bytesOf)
      if (otherBytes == bytes) fault(path, "is a byte copy of " + other);
    // A duplicate is still kept and still goes through the remaining tests.
    bytesOf.emplace_back(path, bytes);
    snd::Decoded d;
    std::string error;
    if (!snd::decodeVorbis(bytes, d, error)) {
      fault(path, "does not decode: " + error);
      continue;
    }
    auto tag = d.tags.find(kTag);
    if (tag == d.tags.end() || tag->second != snd::fingerprint(s)) {
      fault(path, "was not made from its current description (run sound-maker write)");
      continue;
    }
    const std::vector<float> want = snd::synthesize(s);
    // Equal lengths also guarantee equally many loudness windows, which the comparison below
    // relies on when it indexes both with i.
    if (d.channels != 1 || d.rate != snd::kRate || d.samples.size() != want.size()) {
      fault(path, "differs from what sound-maker makes in channels, rate or length (run sound-maker write)");
      continue;
    }
    const auto heard = loudness(d.samples), meant = loudness(want);
    // The tolerance is 0.02 plus 30% of the intended loudness: a window meant to be 0.2 passes
    // from 0.12 to 0.28, and a silent one up to 0.02. Only the first deviating window is reported;
    // window 5 is given as 100 ms.
    for (size_t i = 0; i < heard.size(); ++i)
      if (std::fabs(heard[i] - meant[i]) > 0.02 + 0.3 * meant[i]) {
        fault(path, "sounds different from its description at " + std::to_string(i * 20) + " ms (run sound-maker write)");
        break;
      }
  }
  // With an error code, a directory that cannot be opened gives an empty iteration instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root / kSoundDir, ec))
    if (entry.path().extension() == ".ogg" && !made.count(entry.path().filename().string()))
      fault(kSoundDir + entry.path().filename().string(), "is not a sound sound-maker makes");
  std::string cfg;
  const std::string cfgPath = "Game/cfg/allCfgDb.json";
  if (readFile(root / cfgPath, cfg)) {
    // The final false turns parse exceptions off: malformed text gives a discarded value, for
    // which is_object is false.
    auto doc = nlohmann::json::parse(cfg, nullptr, false);
    if (doc.is_object() && doc.contains("sound_db") && doc["sound_db"].is_object())
      for (const auto& [key, row] : doc["sound_db"].items()) {
        // Rows without a textual fileName name no sound file, so they are passed over.
        if (!row.is_object() || !row.contains("fileName") || !row["fileName"].is_string()) continue;
        const std::string file = row["fileName"].get<std::string>();
        if (!made.count(file)) fault(cfgPath, "sound_db [" + key + "] fileName " + file + ": not a sound sound-maker makes");
      }
  }
  return faults ? 1 : 0;
}

}  // namespace

// Exits with 2 on wrong usage, which keeps it distinct from the 1 that write and check return for
// faults.
int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (argc != 3 || (mode != "write" && mode != "check")) {
    std::fprintf(stderr, "usage: sound-maker write|check ASSETS_DIR\n");
    return 2;
  }
  return mode == "write" ? write(argv[2]) : check(argv[2]);
}
