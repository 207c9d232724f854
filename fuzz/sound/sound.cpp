// Sample sounds as the sound tool's check reads them back (Ogg Vorbis, first channel): a stream
// that decodes has a channel and a rate, and never more samples than the decoder's bound.
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "tools/sound-maker/Vorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  std::string bytes(fuzz::text(data, size));
  snd::Decoded decoded;
  std::string error;
  if (snd::decodeVorbis(bytes, decoded, error)) {
    if (decoded.channels <= 0 || decoded.rate <= 0) fuzz::fail("a decoded sound without channels or rate");
    if (decoded.samples.size() > snd::kMaxDecodedSamples) fuzz::fail("more samples than the bound");
  } else if (error.empty()) {
    fuzz::fail("a refused sound without a reason");
  }
  return 0;
}
