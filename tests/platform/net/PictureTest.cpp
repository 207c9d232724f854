/*
 * Downloads pictures from a loopback server and checks that PNG, JPEG and WebP bodies become
 * textures of the right size, while damaged, mislabelled or absent ones give null and an error
 * text. A table pairs each path with its expected size, and frames are run until the callback has
 * answered. A separate test calls the decoder directly with a forged header, without a server.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/net/Http.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestPictures.h"

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::runFramesUntil;

namespace {

class PictureDownload : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    server.serve("/p8x8.png", testing_support::makePng(8, 8), "image/png");
    server.serve("/p16x8.png", testing_support::makePng(16, 8), "image/png");
    server.serve("/p.jpg", testing_support::makeJpeg(12, 5), "image/jpeg");
    server.serve("/p.webp", testing_support::makeWebp(7, 3), "image/webp");
    // A PNG's signature and header chunk take 33 bytes, so a cut at 40 leaves the size readable
    // but the pixel data gone.
    server.serve("/broken.png", testing_support::makePng(8, 8).substr(0, 40), "image/png");
    server.serve("/text.png", "hello", "image/png");
    ASSERT_TRUE(server.start());
  }
  LoopbackServer server;
};

TEST_F(PictureDownload, PicturesDecodeToTheirSizeAndBrokenBodiesGiveNull) {
  struct Case {
    std::string path;
    int width, height;  // 0 for no picture
  } cases[] = {
      {"/p8x8.png", 8, 8},   {"/p16x8.png", 16, 8}, {"/p.jpg", 12, 5},       {"/p.webp", 7, 3},
      {"/broken.png", 0, 0}, {"/text.png", 0, 0},   {"/missing.png", 0, 0},
  };
  for (const auto& c : cases) {
    int calls = 0;
    std::shared_ptr<Texture2D> got;
    std::string error;
    net::getPicture(server.url(c.path), [&](std::shared_ptr<Texture2D> p, const std::string& e) {
      ++calls;
      got = std::move(p);
      error = e;
    });
    EXPECT_EQ(calls, 0) << "answered inside the call";
    ASSERT_TRUE(runFramesUntil([&] { return calls > 0; })) << c.path;
    runFrames(2);
    EXPECT_EQ(calls, 1);
    if (c.width == 0) {
      EXPECT_EQ(got, nullptr) << c.path;
      EXPECT_FALSE(error.empty()) << c.path;
      continue;
    }
    ASSERT_NE(got, nullptr) << c.path << ": " << error;
    EXPECT_EQ(got->width(), c.width);
    EXPECT_EQ(got->height(), c.height);
    // Four values per pixel: the 12 x 5 JPEG gives 240.
    EXPECT_EQ(got->pixels().size(), static_cast<size_t>(c.width * c.height * 4));
    EXPECT_EQ(got->name(), server.url(c.path));
  }
}

TEST(PictureDecode, HugeClaimedSizeIsRefusedBeforeDecoding) {
  // A PNG whose header claims 60000 x 60000 pixels.
  std::string png = testing_support::makePng(8, 8);
  auto put32 = [&](size_t at, uint32_t v) {
    // PNG stores numbers with the highest byte first: 60000 is 0x0000EA60 and is written as 00 00
    // EA 60.
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
  };
  // Width starts at byte 16, after the 8-byte signature and the chunk's 4-byte length and 4-byte
  // type; height follows at 20. At four bytes per pixel the claimed picture would need 14.4 GB.
  put32(16, 60000);
  put32(20, 60000);
  EXPECT_EQ(net::decodePicture(png, "huge"), nullptr);
  EXPECT_NE(net::decodePicture(testing_support::makePng(8, 8), "ok"), nullptr);
}

}  // namespace
