// art-maker: draws the sample art from shapes.
//   art-maker write ASSETS   writes every picture (and the tile atlas's description) below ASSETS
//   art-maker check ASSETS   checks that each committed picture holds exactly the drawn pixels, is
//                            a real picture (at least 16 x 16, several colours) and is no byte copy
//                            of another; one line per fault, exit 1 on any
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Pictures.h"
#include "platform/assets/Picture.h"
#include "platform/files/Files.h"

namespace {

int write(const std::filesystem::path& root) {
  int faults = 0;
  for (const auto& p : art::pictures()) {
    platform::PictureData data{p.canvas.width(), p.canvas.height(), p.canvas.pixels()};
    std::string png = platform::encodePng(data);
    // An empty encoding counts as a failure and is tested first, so it never replaces a picture
    // already on disk.
    if (png.empty() || !platform::files::writeFileAtomic(root / p.path, png)) {
      std::fprintf(stderr, "%s: cannot be written\n", p.path.c_str());
      ++faults;
      continue;
    }
    std::printf("%s (%d x %d, %zu bytes)\n", p.path.c_str(), data.width, data.height, png.size());
  }
  for (const auto& t : art::texts())
    if (!platform::files::writeFileAtomic(root / t.path, t.text)) {
      std::fprintf(stderr, "%s: cannot be written\n", t.path.c_str());
      ++faults;
    }
  // The count is folded to 0 or 1, since an exit status keeps only eight bits on POSIX systems and
  // 256 faults would read as success.
  return faults ? 1 : 0;
}

int check(const std::filesystem::path& root) {
  int faults = 0;
  auto fault = [&](const std::string& path, const std::string& why) {
    std::printf("%s: %s\n", path.c_str(), why.c_str());
    ++faults;
  };
  std::vector<std::pair<std::string, std::string>> seen;  // path, bytes
  for (const auto& p : art::pictures()) {
    auto read = platform::files::tryReadFile(root / p.path);
    if (!read.ok()) {
      fault(p.path, "missing (run art-maker write)");
      continue;
    }
    // Compared before decoding, so a file that is no picture still takes part. A third copy gets
    // two fault lines, one for each earlier file.
    for (const auto& [other, bytes] : seen)
      if (bytes == read.text) fault(p.path, "is a byte copy of " + other);
    seen.emplace_back(p.path, read.text);
    platform::PictureData data;
    std::string error;
    if (!platform::decodePicture(read.text, data, &error)) {
      fault(p.path, "does not decode: " + error);
      continue;
    }
    // Pixels are compared, not file bytes, so another PNG encoding of the same drawing passes. The
    // sizes need their own test: buffers of 32 x 16 and 16 x 32 have the same length and could be
    // equal.
    if (data.width != p.canvas.width() || data.height != p.canvas.height() || data.rgba != p.canvas.pixels()) {
      fault(p.path, "differs from what art-maker draws (run art-maker write)");
      continue;
    }
    if (data.width < 16 || data.height < 16) fault(p.path, "smaller than 16 x 16");
    // Colours are packed as 0xRRGGBB without alpha: one colour at two opacities counts once, and
    // fully clear pixels do not count.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < data.rgba.size(); i += 4)
      if (data.rgba[i + 3] > 0)
        colours.insert(static_cast<uint32_t>(data.rgba[i]) << 16 | data.rgba[i + 1] << 8 | data.rgba[i + 2]);
    if (colours.size() < 3) fault(p.path, "has fewer than three colours");
  }
  // Texts must match exactly, and an unreadable file gets the same message as a changed one.
  for (const auto& t : art::texts()) {
    auto read = platform::files::tryReadFile(root / t.path);
    if (!read.ok() || read.text != t.text) fault(t.path, "differs from what art-maker writes (run art-maker write)");
  }
  return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  // Exit status 2 means wrong usage, apart from the 1 that faults give.
  if (argc != 3 || (mode != "write" && mode != "check")) {
    std::fprintf(stderr, "usage: art-maker write|check ASSETS_DIR\n");
    return 2;
  }
  return mode == "write" ? write(argv[2]) : check(argv[2]);
}
