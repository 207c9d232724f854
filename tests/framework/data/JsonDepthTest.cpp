// The configuration loader and the save record (its file and its cloud copy) refuse texts nested
// deeper than the codec's limit with their usual error and fallback.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/files/Files.h"
#include "tests/support/GameTest.h"
#include "tests/support/NestedJson.h"

namespace {

using platform::LogLevel;
using testing_support::nestedArrays;
using testing_support::nestedObjects;

class JsonDepth : public testing_support::GameTest {
 protected:
  // The bridge goes in after the base set-up and before a test body runs, so it is in place when
  // the record tests write files and call FileRecord::init.
  void SetUp() override {
    GameTest::SetUp();
    compose::installSdkBridge();
  }
};

TEST_F(JsonDepth, ConfigurationLoaderReportsTheDeepDocumentAsUnreadable) {
  for (const std::string& text : {nestedArrays(100000), "{\"item_db\":" + nestedObjects(100000) + "}"}) {
    CfgLoader::resetForTests();
    // Without this, lines logged for the first text could satisfy the checks made for the second.
    logs.clear();
    CfgLoader::setSource([&](const std::string&, std::function<void(std::optional<std::string>)> done) { done(text); });
    // Starts empty, not false, so an init that does not call back fails the comparison below: an
    // empty optional is not equal to false.
    std::optional<bool> result;
    CfgLoader::init([&](bool ok) { result = ok; });
    EXPECT_EQ(result, false);
    EXPECT_EQ(db::allDbs, nullptr);
    EXPECT_TRUE(logs.contains(LogLevel::Error, "cannot be read"));
    EXPECT_TRUE(logs.contains("nested deeper than 512 levels"));
  }
}

TEST_F(JsonDepth, SaveRecordFileThatIsTooDeepIsResetAndKeptAside) {
  const std::string text = "{\"k\":" + nestedArrays(100000) + "}";
  EXPECT_EQ(FileRecord::decodeData(text), std::nullopt);
  auto path = dataDir / "game" / "record_proj38";
  ASSERT_TRUE(platform::files::writeFileAtomic(path, text));
  bool ok = false;
  // A refused file still ends in success, since the record starts afresh and the damaged text is
  // moved aside; the age of "0" below comes from that fresh record.
  FileRecord::init([&](bool r) { ok = r; });
  ASSERT_TRUE(ok);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "FileRecord._decodeData JSON nested deeper than 512 levels"));
  EXPECT_EQ(FileRecord::getData("__age__"), "0");
  EXPECT_EQ(platform::files::readFile(dataDir / "game" / "record_proj38.bad"), text);
}

TEST_F(JsonDepth, CloudCopyThatIsTooDeepIsIgnoredAndTheLocalRecordKept) {
  bool ok = false;
  FileRecord::init([&](bool r) { ok = r; });
  ASSERT_TRUE(ok);
  FileRecord::setData("coins", "5");
  FileRecord::compressCloudEnable = false;
  int calls = 0;
  FileRecord::receiveCloudRecord(nestedObjects(100000), [&] { ++calls; });
  // The callback has to run once even for a refused copy, or a caller waiting on it would never
  // continue.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FileRecord::getData("coins"), "5");
  EXPECT_TRUE(logs.contains(LogLevel::Error, "nested deeper than 512 levels"));
}

}  // namespace
