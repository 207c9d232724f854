// Byte codecs of the game: gzip (RFC 1952), Base64 (RFC 4648, standard alphabet, padded, no line
// breaks) and MD5. Decoders throw CodecError on malformed input; the callers that take outside
// data (the cloud copy of the save record) catch it at their boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<uint8_t>;

class CodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace codec {

// Largest output a gzip stream may unpack to by default: a hostile stream of a few kilobytes
// could otherwise ask for gigabytes.
inline constexpr size_t kMaxGunzipBytes = size_t{16} << 20;

inline std::span<const uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string asText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A complete gzip stream (default compression level) of `data`.
Bytes gzip(std::span<const uint8_t> data);
// The bytes a gzip stream holds. Throws CodecError when the stream is not gzip, is damaged or
// truncated, or would unpack to more than maxOutput bytes. Bytes after the stream are ignored.
Bytes gunzip(std::span<const uint8_t> data, size_t maxOutput = kMaxGunzipBytes);

std::string base64Encode(std::span<const uint8_t> data);
// Throws CodecError for characters outside the alphabet, a wrong length or misplaced "=".
// ASCII blanks and line breaks are skipped.
Bytes base64Decode(std::string_view text);

// 32 lower-case hex digits.
std::string md5Hex(std::span<const uint8_t> data);
inline std::string md5Hex(std::string_view text) { return md5Hex(asBytes(text)); }

}  // namespace codec
}  // namespace platform
