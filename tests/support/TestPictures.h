// Small encoded pictures made on the spot, for tests of picture downloads and decoding.
#pragma once

#include <string>

namespace testing_support {

// A width x height picture of one colour, encoded as PNG, JPEG or WebP (lossless).
std::string makePng(int width, int height);
std::string makeJpeg(int width, int height);
std::string makeWebp(int width, int height);

}  // namespace testing_support
