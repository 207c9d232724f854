// Mono Ogg Vorbis in and out of memory, through Debian's libvorbis.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace snd {

// Encodes `samples` (-1 .. 1) at `rate` Hz; `tags` go into the comment header. The stream's
// serial number is fixed so the same samples give the same bytes. Empty on failure.
std::string encodeVorbis(const std::vector<float>& samples, int rate, float quality, int serial,
                         const std::map<std::string, std::string>& tags);

struct Decoded {
  int channels = 0;
  long rate = 0;
  std::vector<float> samples;  // the first channel
  std::map<std::string, std::string> tags;
};
// The most samples decoding gives (ten minutes at 48 kHz); a longer stream is refused.
constexpr size_t kMaxDecodedSamples = 48000u * 600u;
// False with `error` set when `bytes` is not a whole Ogg Vorbis stream (or a longer one).
bool decodeVorbis(const std::string& bytes, Decoded& out, std::string& error);

}  // namespace snd
