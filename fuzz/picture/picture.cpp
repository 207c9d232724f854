// Pictures (PNG, JPEG, WebP; anything else refused): the size from the header, the decoded
// pixels, and the texture a bundle or a download makes of them. A decoded picture has the size its
// header gave and four bytes a pixel.
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Picture.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  pictureSettings().maxPixels = 1 << 20;  // the fuzzer's memory; the check is the same
  std::string bytes(fuzz::text(data, size));
  int w = 0, h = 0;
  bool sized = pictureSize(bytes, w, h);
  PictureData picture;
  if (decodePicture(bytes, picture)) {
    if (!sized || picture.width != w || picture.height != h ||
        picture.rgba.size() != static_cast<size_t>(w) * h * 4)
      fuzz::fail("decoded picture differs from its header");
    Texture2D texture("fuzz", "fuzz.png", bytes, w, h);
    if (texture.pixels().size() != picture.rgba.size()) fuzz::fail("texture pixels differ from the decoded picture");
  }
  return 0;
}
