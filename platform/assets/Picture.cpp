/*
 * Recognises, measures, decodes and encodes pictures held in memory, with four bytes per pixel in
 * RGBA order as the common layout. pictureSize and decodePicture both go through decodeAny, which
 * picks a decoder by the leading bytes; a null output pointer makes that decoder stop after the
 * header. A full decode compares the header's size with the shared settings before it allocates
 * pixels, so a small file claiming huge dimensions is turned away cheaply. Failures come back as
 * false with an optional message, even from libjpeg, which reports them by a long jump.
 */
#include "platform/assets/Picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/core/Frame.h"

namespace platform {

namespace {

// The initializer runs during static initialization and hands over a callback that puts the
// settings back to their defaults.
const int kResetHook = registerResetHook("assets.pictures", [] { pictureSettings() = PictureSettings{}; });

// A progressive JPEG may hold any number of scans, each a pass over the whole picture: past this
// many it is a decoding-time bomb, not a picture.
constexpr int kMaxJpegScans = 500;

const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

void setError(std::string* error, std::string why) {
  if (error) *error = std::move(why);
}

// ---- PNG: libpng's simplified reader, which reports errors as values.

bool decodePng(std::string_view bytes, PictureData* out, int& w, int& h, std::string* error) {
  // libpng requires a zeroed structure with the version filled in before the read begins.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    setError(error, std::string("damaged PNG: ") + image.message);
    return false;
  }
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  // Dimensions beyond the int range become -1, which both the header-only test and
  // pictureSizeProblem reject.
  if (image.width > 0x7fffffffu || image.height > 0x7fffffffu) w = h = -1;
  if (!out) {
    // libpng keeps read state after the header call, so leaving before png_image_finish_read needs
    // an explicit free. A successful finish releases it by itself.
    png_image_free(&image);
    return w > 0 && h > 0;
  }
  if (std::string why = pictureSizeProblem(w, h); !why.empty()) {
    png_image_free(&image);
    setError(error, why);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out->rgba.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means tightly packed rows, which matches the size given to the buffer above.
  if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
    setError(error, std::string("damaged PNG: ") + image.message);
    png_image_free(&image);
    out->rgba.clear();
    return false;
  }
  out->width = w;
  out->height = h;
  return true;
}

// ---- JPEG: libjpeg ends a failed call through error_exit, which must not return; it jumps back
// to the setjmp below. No object with a destructor lives in decodeJpeg between the two.

struct JpegError {
  // Must stay the first member: the callbacks get a pointer to pub and cast it to the whole
  // JpegError.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFail(j_common_ptr c) {
  auto* e = reinterpret_cast<JpegError*>(c->err);
  (*c->err->format_message)(c, e->message);
  std::longjmp(e->jump, 1);
}

void jpegQuiet(j_common_ptr) {}  // warnings of a damaged but readable file are not our log's

// libjpeg calls this repeatedly while it works. Scan 500 is still accepted and scan 501 jumps out
// with its own message, as error_exit would.
void jpegProgress(j_common_ptr c) {
  if (!c->is_decompressor || reinterpret_cast<j_decompress_ptr>(c)->input_scan_number <= kMaxJpegScans) return;
  auto* e = reinterpret_cast<JpegError*>(c->err);
  std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxJpegScans);
  std::longjmp(e->jump, 1);
}

bool decodeJpeg(std::string_view bytes, PictureData* out, int& w, int& h, std::string* error) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  jpeg_progress_mgr progress;
  // Zeroed first so that jpeg_destroy_decompress in the error branch also works when the failure
  // comes before the decompressor was set up.
  std::memset(&cinfo, 0, sizeof cinfo);
  std::memset(&progress, 0, sizeof progress);
  err.message[0] = '\0';
  cinfo.err = jpeg_std_error(&err.pub);
  // The overrides follow jpeg_std_error because that call fills in the default handlers and would
  // replace them.
  err.pub.error_exit = jpegFail;
  err.pub.output_message = jpegQuiet;
  progress.progress_monitor = jpegProgress;
  // setjmp returns 0 at first and 1 after a jump. It precedes jpeg_create_decompress because that
  // call can already fail. The pixel buffer belongs to the caller, so it is still valid here and
  // can be cleared.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    if (out) out->rgba.clear();
    setError(error, std::string("damaged JPEG: ") + err.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Set after the create call, which clears the structure and would drop the pointer.
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, bytesOf(bytes), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  w = static_cast<int>(cinfo.image_width);
  h = static_cast<int>(cinfo.image_height);
  if (!out) {
    jpeg_destroy_decompress(&cinfo);
    return w > 0 && h > 0;
  }
  if (!pictureSizeProblem(w, h).empty()) {
    jpeg_destroy_decompress(&cinfo);
    // The reason is asked for a second time, so no string has to live across a libjpeg call that
    // might jump.
    setError(error, pictureSizeProblem(w, h));
    return false;
  }
  // Has to sit between reading the header, which chooses a default colour space, and starting the
  // decompressor. The library fills the alpha byte with 255.
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
  out->rgba.assign(stride * cinfo.output_height, 0);
  // libjpeg advances output_scanline itself. With a width of 300 the stride is 1200, so row 2
  // starts at byte 2400.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->rgba.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  out->width = static_cast<int>(cinfo.output_width);
  out->height = static_cast<int>(cinfo.output_height);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// ---- WebP

bool decodeWebp(std::string_view bytes, PictureData* out, int& w, int& h, std::string* error) {
  if (!WebPGetInfo(bytesOf(bytes), bytes.size(), &w, &h)) {
    setError(error, "damaged WebP header");
    return false;
  }
  // The size limit is not applied in this header-only path; decodeAsset calls pictureSizeProblem
  // itself after pictureSize.
  if (!out) return true;
  if (std::string why = pictureSizeProblem(w, h); !why.empty()) {
    setError(error, why);
    return false;
  }
  const size_t stride = static_cast<size_t>(w) * 4;
  out->rgba.assign(stride * h, 0);
  // Null means damaged data or a buffer that is too small; the buffer is cleared so that no
  // partial picture remains.
  if (!WebPDecodeRGBAInto(bytesOf(bytes), bytes.size(), out->rgba.data(), out->rgba.size(), static_cast<int>(stride))) {
    out->rgba.clear();
    setError(error, "damaged WebP data");
    return false;
  }
  out->width = w;
  out->height = h;
  return true;
}

// w and h are filled from the header even when out is null, which is how pictureSize gets its
// answer.
bool decodeAny(std::string_view bytes, PictureData* out, int& w, int& h, std::string* error) {
  switch (pictureFormatOf(bytes)) {
    case PictureFormat::Png: return decodePng(bytes, out, w, h, error);
    case PictureFormat::Jpeg: return decodeJpeg(bytes, out, w, h, error);
    case PictureFormat::Webp: return decodeWebp(bytes, out, w, h, error);
    case PictureFormat::Unknown: break;
  }
  setError(error, "not a PNG, JPEG or WebP picture");
  return false;
}

}  // namespace

PictureSettings& pictureSettings() {
  // Created on the first call, so it exists even when another file's static initializer asks for
  // it.
  static PictureSettings settings;
  (void)kResetHook;
  return settings;
}

PictureFormat pictureFormatOf(std::string_view b) {
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  if (b.size() >= sizeof kPng && std::memcmp(b.data(), kPng, sizeof kPng) == 0) return PictureFormat::Png;
  // Start marker ff d8 followed by the ff that opens the next marker.
  if (b.size() >= 3 && bytesOf(b)[0] == 0xff && bytesOf(b)[1] == 0xd8 && bytesOf(b)[2] == 0xff) return PictureFormat::Jpeg;
  // Bytes 4 to 7 hold the RIFF length, which varies per file and is not compared.
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return PictureFormat::Webp;
  return PictureFormat::Unknown;
}

std::string pictureSizeProblem(int width, int height) {
  if (width <= 0 || height <= 0) return fmt::format("empty picture ({} x {} pixels)", width, height);
  // Widened before multiplying: 65536 x 65536 is 4294967296, which does not fit in an int. A
  // picture with exactly maxPixels pixels is accepted.
  long long pixels = static_cast<long long>(width) * height;
  if (pixels > pictureSettings().maxPixels)
    return fmt::format("{} x {} pixels is over the limit of {} pixels", width, height, pictureSettings().maxPixels);
  return {};
}

// On failure the caller's width and height keep their old values, and the reason is dropped.
bool pictureSize(std::string_view bytes, int& width, int& height) {
  int w = 0, h = 0;
  if (!decodeAny(bytes, nullptr, w, h, nullptr)) return false;
  width = w;
  height = h;
  return true;
}

bool decodePicture(std::string_view bytes, PictureData& out, std::string* error) {
  // Reset first, so a failed decode leaves an empty picture and not the one from an earlier call.
  out = PictureData{};
  int w = 0, h = 0;
  return decodeAny(bytes, &out, w, h, error);
}

std::string encodePng(const PictureData& p) {
  // The buffer must match the size exactly: 2 x 3 pixels need 24 bytes. A mismatch gives an empty
  // string, since the encoder would otherwise read past the end.
  if (p.width <= 0 || p.height <= 0 || p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4) return {};
  std::string out;
  // Captures nothing so that it converts to the plain function pointer stb expects; the string
  // travels through the context argument. It may be called with several pieces, hence the append.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &out, p.width, p.height, 4, p.rgba.data(), p.width * 4)) return {};
  return out;
}

}  // namespace platform
