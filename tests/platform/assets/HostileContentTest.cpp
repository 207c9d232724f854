// Hostile bundles and pictures: forged sizes are refused from the header before any buffer is
// made, damaged pictures and other formats read as missing, each with one line.
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Picture.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestPictures.h"

using namespace platform;

namespace {

class HostileContent : public testing_support::GameTest {};

void putLe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
void putBe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

// A bundle of one small entry whose local and central headers both claim `size` bytes.
std::string bundleClaiming(uint32_t size) {
  std::string zip = makeBundleBytes({{"Assets/Game/big.txt", "tiny"}});
  for (size_t i = 0; i + 4 <= zip.size(); ++i) {
    if (zip.compare(i, 4, "PK\x03\x04") == 0) putLe32(zip, i + 22, size);
    if (zip.compare(i, 4, "PK\x01\x02") == 0) putLe32(zip, i + 24, size);
  }
  return zip;
}

// A PNG whose header claims w x h pixels, with a correct checksum.
std::string pngClaiming(uint32_t w, uint32_t h) {
  std::string png = testing_support::makePng(8, 8);
  putBe32(png, 16, w);
  putBe32(png, 20, h);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  putBe32(png, 29, static_cast<uint32_t>(crc));
  return png;
}

// An uncompressed true-colour TGA header claiming 24291 x 51303 pixels, padded to 56 bytes.
std::string tgaBomb() {
  std::string tga(56, '\0');
  tga[2] = 2;
  tga[12] = static_cast<char>(24291 & 0xff);
  tga[13] = static_cast<char>(24291 >> 8);
  tga[14] = static_cast<char>(51303 & 0xff);
  tga[15] = static_cast<char>(51303 >> 8);
  tga[16] = 24;
  return tga;
}

// A JPEG start and a Huffman table segment that claims more than the file holds.
const std::string kNineByteJpeg("\xff\xd8\xff\xc4\x00\x13\x10\xff\xff", 9);

struct Case {
  const char* name;
  std::function<bool()> run;  // true when the result is the safe one
  const char* line;
};

// The asset of one entry of a bundle made of it.
std::shared_ptr<Asset> assetOf(const std::string& entry, const std::string& bytes) {
  auto bundle = AssetBundle::loadFromMemory(makeBundleBytes({{entry, bytes}}));
  return bundle ? bundle->loadAsset(entry) : nullptr;
}

TEST_F(HostileContent, BundlesAndPicturesGiveTheirLineAndReadAsMissing) {
  const Case cases[] = {
      {"BundleEntryClaimingTwoGigabytes",
       [] {
         auto bundle = AssetBundle::loadFromMemory(bundleClaiming(0x80000000u));
         std::string out;
         return bundle && !bundle->readEntry("Assets/Game/big.txt", out) && out.empty();
       },
       "entry Assets/Game/big.txt claims 2147483648 bytes, over the limit of 67108864"},
      {"NineByteJpeg", [] { return !assetOf("Assets/Game/res/bad.jpg", kNineByteJpeg); },
       "Assets/Game/res/bad.jpg: the picture header does not read; it reads as missing"},
      {"NineByteJpegAsTexture",
       [] { return Texture2D("bad", "Assets/Game/res/bad.jpg", kNineByteJpeg, 4, 4).pixels().empty(); },
       "Texture2D Assets/Game/res/bad.jpg: damaged JPEG:"},
      {"TgaBomb", [] { return !assetOf("Assets/Game/res/bomb.tga", tgaBomb()); },
       "Assets/Game/res/bomb.tga is not a PNG, JPEG or WebP picture; it reads as missing"},
      {"PngClaimingSixtyThousandSquared", [] { return !assetOf("Assets/Game/res/huge.png", pngClaiming(60000, 60000)); },
       "Assets/Game/res/huge.png: 60000 x 60000 pixels is over the limit of 16777216 pixels; it reads as missing"},
      {"PngClaimingSixtyThousandSquaredAsTexture",
       [] { return Texture2D("huge", "huge.png", pngClaiming(60000, 60000), 60000, 60000).pixels().empty(); },
       "Texture2D huge.png: 60000 x 60000 pixels is over the limit of 16777216 pixels; it reads as blank"},
      {"TruncatedPng",
       [] { return Texture2D("cut", "cut.png", testing_support::makePng(8, 8).substr(0, 60), 8, 8).pixels().empty(); },
       "Texture2D cut.png: damaged PNG:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs.clear();
    bool safe = false;
    EXPECT_NO_THROW(safe = c.run());
    EXPECT_TRUE(safe);
    EXPECT_EQ(logs.count(c.line), 1) << testing::PrintToString(logs.texts());
  }
}

TEST_F(HostileContent, PicturesWithinTheCapsDecodeAndTheCapsAreSettings) {
  const std::string pictures[] = {testing_support::makePng(16, 8), testing_support::makeJpeg(16, 8),
                                  testing_support::makeWebp(16, 8)};
  for (const auto& bytes : pictures) {
    PictureData p;
    std::string error;
    ASSERT_TRUE(decodePicture(bytes, p, &error)) << error;
    EXPECT_EQ(p.width, 16);
    EXPECT_EQ(p.height, 8);
    EXPECT_EQ(p.rgba.size(), 16u * 8 * 4);
  }
  pictureSettings().maxPixels = 100;
  PictureData p;
  std::string error;
  EXPECT_FALSE(decodePicture(pictures[1], p, &error));
  EXPECT_EQ(error, "16 x 8 pixels is over the limit of 100 pixels");
  bundleSettings().maxEntryBytes = 3;
  auto bundle = AssetBundle::loadFromMemory(makeBundleBytes({{"Assets/Game/a.txt", "four"}}));
  std::string out;
  ASSERT_TRUE(bundle);
  EXPECT_FALSE(bundle->readEntry("Assets/Game/a.txt", out));
  bundleSettings().maxEntryBytes = 4;
  EXPECT_TRUE(bundle->readEntry("Assets/Game/a.txt", out));
  EXPECT_EQ(out, "four");
}

}  // namespace
