/*
 * Runs the save-file calls of QFSdkMiddleware through a real AndroidBridge and compares the
 * outcome with the disk under the `.rd` folder of the test's data directory. Reads answer through
 * a callback, so the helpers catch its result in a local and hand it back as an optional, which is
 * empty if the callback has not run when the read returns. Writes and deletes are checked through
 * std::filesystem, and refused names through the captured log.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "channel/bridge/AndroidBridge.h"
#include "channel/bridge/QFSdkMiddleware.h"
#include "tests/support/GameTest.h"

namespace {

using QFSDK::Reflecter::AndroidBridge;
using QFSDK::Reflecter::QFSdkMiddleware;
namespace fs = std::filesystem;

class AndroidBridgeFiles : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QFSdkMiddleware::installBridge(std::make_shared<AndroidBridge>());
  }
  fs::path saveFolder() const { return dataDir / ".rd"; }
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // What the read called back with, if it called back before returning.
  static std::optional<platform::files::ReadResult> resultNow(const std::string& name) {
    // The callback writes to this local by reference, so the helper suits reads that answer before
    // they return; a later answer would write to a dead variable.
    std::optional<platform::files::ReadResult> got;
    QFSdkMiddleware::readFile(name, [&](const platform::files::ReadResult& r) { got = r; });
    return got;
  }
  static std::optional<std::string> readNow(const std::string& name) {
    auto r = resultNow(name);
    // No answer gives nullopt, so comparing the result with a plain text also fails when the
    // callback did not run.
    return r ? std::optional<std::string>(r->text) : std::nullopt;
  }
};

TEST_F(AndroidBridgeFiles, MissingFileCallsBackMissingBeforeReturning) {
  auto got = resultNow("record_proj38");
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->missing());
  EXPECT_EQ(got->text, "");
}

TEST_F(AndroidBridgeFiles, AFolderInPlaceOfTheFileReadsAsUnreadable) {
  // A folder with the file's name makes the path exist without being readable as text, which tells
  // unreadable apart from missing.
  fs::create_directories(saveFolder() / "record_proj38");
  auto got = resultNow("record_proj38");
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->unreadable());
  EXPECT_NE(got->reason.find("record_proj38"), std::string::npos) << got->reason;
}

TEST_F(AndroidBridgeFiles, WriteReplacesWholeTextAndReadsBack) {
  QFSdkMiddleware::writeFile("record_proj38", "{\"__age__\":\"1\",\"名\":\"值\"}");
  // Shorter than the first text, so a write that did not truncate would leave the tail of the JSON
  // behind.
  QFSdkMiddleware::writeFile("record_proj38", "short");
  EXPECT_EQ(slurp(saveFolder() / "record_proj38"), "short");
  EXPECT_EQ(readNow("record_proj38"), "short");
  // No temporary file is left next to it.
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(saveFolder())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(AndroidBridgeFiles, NameWithSlashCreatesItsSubFolder) {
  ASSERT_FALSE(fs::exists(saveFolder()));
  QFSdkMiddleware::writeFile("side/deeper/vesselVersion", "1.0");
  EXPECT_TRUE(fs::is_directory(saveFolder() / "side" / "deeper"));
  EXPECT_EQ(slurp(saveFolder() / "side" / "deeper" / "vesselVersion"), "1.0");
  EXPECT_EQ(readNow("side/deeper/vesselVersion"), "1.0");
}

TEST_F(AndroidBridgeFiles, DeleteRemovesFileAndMissingFileIsNoError) {
  QFSdkMiddleware::writeFile("vesselVersion", "1.0");
  QFSdkMiddleware::deleteFile("vesselVersion");
  EXPECT_FALSE(fs::exists(saveFolder() / "vesselVersion"));
  QFSdkMiddleware::deleteFile("vesselVersion");
  EXPECT_FALSE(logs.contains(platform::LogLevel::Error, ""));
}

// Names can come from a received cloud copy, so they must not leave the save folder.
TEST_F(AndroidBridgeFiles, NamesOutsideTheSaveFolderAreRefused) {
  // This is what "../x" points to from the save folder, so an escaping write or delete would show
  // up as a changed text.
  std::ofstream(dataDir / "x") << "outside";
  // "a/../../x" goes down one level and up two, so it ends beside the save folder just like
  // "../x".
  const char* refused[] = {"../x", "a/../../x", "..", "/etc/passwd", "a\\b", ""};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    logs.clear();
    auto got = resultNow(name);  // still answers at once: start-up waits for it
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->unreadable());
    QFSdkMiddleware::writeFile(name, "evil");
    QFSdkMiddleware::deleteFile(name);
    // One refusal each for the read, the write and the delete; the log is cleared per name so that
    // the count starts from zero.
    EXPECT_EQ(logs.count("refused"), 3);
  }
  EXPECT_EQ(slurp(dataDir / "x"), "outside");
  EXPECT_FALSE(fs::exists(saveFolder()));
}

TEST_F(AndroidBridgeFiles, BridgeRefusesBadNamesWhenCalledDirectly) {
  AndroidBridge bridge;
  std::optional<platform::files::ReadResult> got;
  bridge.readFile("../x", [&](const platform::files::ReadResult& r) { got = r; });
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->unreadable());
  EXPECT_FALSE(bridge.writeFile("../x", "evil"));
  EXPECT_FALSE(fs::exists(dataDir / "x"));
  EXPECT_EQ(logs.count("refused"), 2);
}

TEST_F(AndroidBridgeFiles, NamesThatOnlyLookOddStayAllowed) {
  // Two dots mean the parent folder only as a whole path part, so "..a" and "a.." are plain names,
  // and "a/./b" stays inside as "a/b".
  for (const char* name : {"..a", "a..", ".hidden", "a/./b"}) {
    SCOPED_TRACE(name);
    QFSdkMiddleware::writeFile(name, "ok");
    EXPECT_EQ(readNow(name), "ok");
  }
  EXPECT_FALSE(logs.contains("refused"));
}

}  // namespace
