/*
 * Encodes a plain opaque picture in memory as PNG, JPEG or WebP and returns the file's bytes in a
 * string. The three encoders share one RGBA pixel buffer layout; the PNG and JPEG writers hand
 * their output over in pieces through a callback, while WebP returns one buffer.
 */
#include "tests/support/TestPictures.h"

#include <cstdint>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop
#include <webp/encode.h>

namespace testing_support {

namespace {
std::vector<uint8_t> pixels(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = 200;
    px[i + 1] = 40;
    px[i + 2] = 90;
    px[i + 3] = 255;
  }
  return px;
}

// The writer may call this several times for one picture, so each piece is added at the end of the
// string passed as context.
void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}
}  // namespace

std::string makePng(int width, int height) {
  std::string out;
  auto px = pixels(width, height);
  stbi_write_png_to_func(append, &out, width, height, 4, px.data(), width * 4);
  return out;
}

std::string makeJpeg(int width, int height) {
  std::string out;
  auto px = pixels(width, height);
  stbi_write_jpg_to_func(append, &out, width, height, 4, px.data(), 90);
  return out;
}

std::string makeWebp(int width, int height) {
  auto px = pixels(width, height);
  uint8_t* data = nullptr;
  size_t size = WebPEncodeLosslessRGBA(px.data(), width, height, width * 4, &data);
  std::string out(reinterpret_cast<const char*>(data), size);
  // The encoder allocated this buffer, so it is released here, after the string has copied it.
  WebPFree(data);
  return out;
}

}  // namespace testing_support
