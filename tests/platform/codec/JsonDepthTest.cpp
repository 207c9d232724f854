// The nesting limit of every parsed text: deeper texts are parse errors, so no tree the game
// holds recurses past the stack when it is copied or written.
#include "platform/codec/Json.h"

#include <gtest/gtest.h>

#include "tests/support/GameTest.h"
#include "tests/support/NestedJson.h"

namespace codec = platform::codec;
using testing_support::nestedArrays;
using testing_support::nestedObjects;

namespace {

class JsonDepth : public testing_support::GameTest {};

TEST_F(JsonDepth, HundredThousandLevelsAreAParseErrorOfTheCodec) {
  for (const std::string& text : {nestedArrays(100000), nestedObjects(100000)}) {
    // The first twelve characters tell arrays from objects without printing a hundred thousand
    // brackets.
    SCOPED_TRACE(text.substr(0, 12));
    EXPECT_FALSE(codec::tryParseJson(text).has_value());
    try {
      codec::parseJson(text);
      ADD_FAILURE() << "parsed";
    } catch (const platform::JsonError& e) {
      EXPECT_STREQ(e.what(), "JSON nested deeper than 512 levels");
    }
  }
}

TEST_F(JsonDepth, FiveHundredLevelsParseAndCopyAndTheLimitIsASetting) {
  // 512 is here and 513 below, so the pair fixes the limit as inclusive.
  for (const std::string& text : {nestedArrays(500), nestedObjects(500), nestedArrays(512)}) {
    auto j = codec::tryParseJson(text);
    ASSERT_TRUE(j.has_value()) << text.substr(0, 12);
    // Copying and dumping both walk the whole tree, so equal text shows that the deepest accepted
    // trees survive both.
    platform::Json copy = *j;
    EXPECT_EQ(codec::dumpJson(copy), text);
  }
  EXPECT_FALSE(codec::tryParseJson(nestedArrays(513)).has_value());
  codec::jsonSettings().maxDepth = 3;
  // Only containers count as levels: the 1 inside three arrays adds none, so this just fits a
  // limit of 3.
  EXPECT_TRUE(codec::tryParseJson("[[[1]]]").has_value());
  EXPECT_FALSE(codec::tryParseJson("[[[[1]]]]").has_value());
  // Objects and arrays share one count: the outer object, the one under "a", the array and the
  // empty object in it make four.
  EXPECT_FALSE(codec::tryParseJson(R"({"a":{"b":[{}]}})").has_value());
}

TEST_F(JsonDepth, MalformedTextStillGivesTheParsersMessage) {
  try {
    // Cut off at depth one, far from the limit, so the error has to carry the parser's own message
    // and not the one about nesting.
    codec::parseJson("[1,");
    ADD_FAILURE() << "parsed";
  } catch (const platform::JsonError& e) {
    EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos) << e.what();
  }
}

}  // namespace
