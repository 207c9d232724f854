/*
 * Checks the gzip, Base64 and MD5 helpers with round trips, known results and bad input. Bad input
 * must end in a CodecError, not in partial output.
 */
#include "platform/codec/Bytes.h"

#include <gtest/gtest.h>

namespace codec = platform::codec;
using platform::CodecError;

TEST(Bytes, GzipRoundTripsAndWritesAGzipHeader) {
  std::string big(100000, 'a');
  for (std::string text : {std::string(), std::string("hello, world"), std::string("存档数据：金币 100"), big}) {
    SCOPED_TRACE(text.size());
    auto packed = codec::gzip(codec::asBytes(text));
    // 18 bytes is the least a gzip file needs around its data: a 10-byte header and an 8-byte
    // trailer, so this holds for the empty text too.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1f);
    EXPECT_EQ(packed[1], 0x8b);
    EXPECT_EQ(packed[2], 8);  // deflate
    EXPECT_EQ(codec::asText(codec::gunzip(packed)), text);
  }
}

TEST(Bytes, GunzipRefusesDamagedTruncatedAndForeignData) {
  auto packed = codec::gzip(codec::asBytes(std::string(5000, 'x') + "tail"));
  auto truncated = packed;
  truncated.resize(truncated.size() / 2);
  auto damaged = packed;
  // The trailer is four CRC bytes and then four length bytes, so the sixth byte from the end lies
  // in the CRC.
  damaged[damaged.size() - 6] ^= 0xff;  // the CRC in the trailer
  // A zlib stream: also deflate inside, but without the gzip header.
  auto zlibOnly = platform::Bytes{0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
  auto plain = codec::asBytes("plain text");
  for (const auto& bad : {truncated, damaged, zlibOnly, platform::Bytes{}, platform::Bytes(plain.begin(), plain.end())})
    EXPECT_THROW(codec::gunzip(bad), CodecError);
}

TEST(Bytes, GunzipStopsAtTheOutputCap) {
  // One byte over the default cap, yet the packed form stays below 64 KiB, so only the output size
  // can trigger the refusal.
  auto bomb = codec::gzip(platform::Bytes(codec::kMaxGunzipBytes + 1, 0));
  EXPECT_LT(bomb.size(), 64u * 1024);
  EXPECT_THROW(codec::gunzip(bomb), CodecError);
  auto exact = codec::gzip(platform::Bytes(1000, 7));
  // The cap is inclusive: 1000 bytes pass with a cap of 1000 and fail with 999.
  EXPECT_EQ(codec::gunzip(exact, 1000).size(), 1000u);
  EXPECT_THROW(codec::gunzip(exact, 999), CodecError);
}

TEST(Bytes, Base64MatchesTheStandardVectors) {
  // RFC 4648 section 10.
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : vectors) {
    EXPECT_EQ(codec::base64Encode(codec::asBytes(plain)), encoded);
    EXPECT_EQ(codec::asText(codec::base64Decode(encoded)), plain);
  }
  platform::Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  std::string text = codec::base64Encode(all);
  // 256 bytes encode to 344 characters, long enough to show that the encoder does not wrap lines.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(codec::base64Decode(text), all);
  EXPECT_EQ(codec::asText(codec::base64Decode("Zm9v\r\nYmFy")), "foobar");
}

// The cases cover wrong lengths, misplaced padding, data after padding and characters outside the
// standard alphabet, including the URL variant's "-" and "_".
TEST(Bytes, MalformedBase64Throws) {
  // "Zm 9": the blank is skipped, then "Zm9" fails on its length.
  for (const char* bad : {"Zg=", "Zm9", "Zm9v!", "Z===", "=Zm9", "Zg==Zg==", "Zm 9", "ÿÿÿÿ", "Zm-_"})
    EXPECT_THROW(codec::base64Decode(bad), CodecError) << bad;
}

TEST(Bytes, Md5IsLowerCaseHex) {
  EXPECT_EQ(codec::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(codec::md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}
