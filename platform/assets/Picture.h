// Picture files of the game: PNG through libpng, JPEG through libjpeg-turbo and WebP through
// libwebp, recognised by their signatures (never by the file name). The size is read from the
// header first and checked against the pixel cap before any buffer for the pixels is made, so a
// small file claiming a huge picture costs nothing. Other formats are refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PictureFormat { Unknown, Png, Jpeg, Webp };

// Largest picture, in pixels (64 MiB of RGBA).
inline constexpr long long kDefaultMaxPicturePixels = 16ll * 1024 * 1024;

struct PictureSettings {
  long long maxPixels = kDefaultMaxPicturePixels;
};
// The process-wide settings (tests reset them to the defaults).
PictureSettings& pictureSettings();

PictureFormat pictureFormatOf(std::string_view bytes);

// Width and height from the header; false for another format or a header that does not read.
bool pictureSize(std::string_view bytes, int& width, int& height);

// Decoded picture: RGBA, 4 bytes a pixel, rows from the top.
struct PictureData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Decodes PNG, JPEG or WebP bytes. False with the reason in *error for another format, a damaged
// file, or a picture that is empty or over pictureSettings().maxPixels (checked from the header).
bool decodePicture(std::string_view bytes, PictureData& out, std::string* error = nullptr);

// PNG bytes of an RGBA picture (stb_image_write); "" for an empty or inconsistent one.
std::string encodePng(const PictureData& picture);

// The reason a picture of that size is refused, or "" when it is within the cap.
std::string pictureSizeProblem(int width, int height);

}  // namespace platform
