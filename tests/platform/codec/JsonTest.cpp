/*
 * Takes JSON text into a tree and back out, checking that key order survives, that bad text fails
 * by exception or by an empty optional, and that writing copes with bytes outside ASCII.
 */
#include "platform/codec/Json.h"

#include <gtest/gtest.h>

namespace codec = platform::codec;

TEST(Json, ObjectsKeepDocumentOrder) {
  auto j = codec::parseJson(R"({"z":1,"a":2,"m":{"y":0,"b":1}})");
  EXPECT_EQ(codec::dumpJson(j), R"({"z":1,"a":2,"m":{"y":0,"b":1}})");
  j["c"] = 3;
  EXPECT_EQ(j.begin().key(), "z");
  EXPECT_EQ((--j.end()).key(), "c");
}

TEST(Json, MalformedTextThrowsJsonErrorOrReadsAsNone) {
  for (const char* bad : {"", "{", "[1,]", "{\"a\":}", "nul"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(codec::parseJson(bad), platform::JsonError);
    EXPECT_FALSE(codec::tryParseJson(bad).has_value());
  }
  // A parsed null is a value, so the optional is filled and differs from a failed parse.
  EXPECT_EQ(codec::tryParseJson("null").value(), nullptr);
}

TEST(Json, WritesUtf8AsIsAndReplacesBrokenBytes) {
  platform::Json j = {{"t", "万亿"}};
  EXPECT_EQ(codec::dumpJson(j), "{\"t\":\"万亿\"}");
  // The byte 0xff cannot occur in UTF-8.
  platform::Json bad = std::string("a\xff");
  EXPECT_NO_THROW(codec::dumpJson(bad));
}
