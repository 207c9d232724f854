// The byte codecs: gzip streams (capped), Base64 texts and MD5, alone and as the cloud copy of
// the save record reads them (Base64, then gzip); what decodes must encode back to the same bytes.
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/codec/Bytes.h"

namespace codec = platform::codec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  std::span<const uint8_t> bytes(data, size);
  constexpr size_t kCap = size_t{1} << 20;  // the fuzzer's memory, not the game's cap
  try {
    auto out = codec::gunzip(bytes, kCap);
    if (codec::gunzip(codec::gzip(out), kCap) != out) fuzz::fail("gzip round trip changed the bytes");
  } catch (const platform::CodecError&) {
  }
  try {
    auto decoded = codec::base64Decode(fuzz::text(data, size));
    if (codec::base64Decode(codec::base64Encode(decoded)) != decoded) fuzz::fail("Base64 round trip changed the bytes");
    try {
      codec::gunzip(decoded, kCap);
    } catch (const platform::CodecError&) {
    }
  } catch (const platform::CodecError&) {
  }
  codec::md5Hex(bytes);
  return 0;
}
