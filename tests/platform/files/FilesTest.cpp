/*
 * Exercises file storage on real files below dataDir: names are resolved under a folder's root,
 * and a write fills a temporary file beside its target before renaming it into place. Reading a
 * name also clears away what interrupted writes to it left behind, so some tests leave or plant
 * such files, read the target and then look at the disk. The interrupt hook is set for the whole
 * module and not for one folder, so the test that sets it has to take it off before its next
 * write.
 */
#include "platform/files/Files.h"

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/GameTest.h"

namespace files = platform::files;
namespace fs = std::filesystem;

using Files = testing_support::GameTest;

TEST_F(Files, WritesReadsAndDeletesUnderTheRoot) {
  files::Folder folder(dataDir / ".rd");
  // A missing file reads as empty text, the same as an empty file, so only exists() tells the two
  // apart.
  EXPECT_EQ(folder.read("record"), "");
  EXPECT_FALSE(folder.exists("record"));
  ASSERT_TRUE(folder.write("record", "v1 存档"));
  EXPECT_EQ(folder.read("record"), "v1 存档");
  ASSERT_TRUE(folder.write("record", "v2"));
  EXPECT_EQ(folder.read("record"), "v2");
  // Missing parent folders are made on the way, and empty content still makes a file.
  ASSERT_TRUE(folder.write("sub/dir/side", ""));
  EXPECT_TRUE(fs::is_regular_file(dataDir / ".rd/sub/dir/side"));
  EXPECT_TRUE(folder.exists("sub/dir/side"));
  EXPECT_TRUE(folder.remove("record"));
  EXPECT_TRUE(folder.remove("record"));  // already gone still counts as gone
  EXPECT_EQ(folder.read("record"), "");
  // No temporary files are left behind.
  int count = 0;
  // Folders add 0 to the count. "record" is gone by now, so the one file left is sub/dir/side.
  for (auto& e : fs::recursive_directory_iterator(dataDir / ".rd")) count += e.is_regular_file();
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(logs.texts().empty());
}

TEST_F(Files, RefusesNamesThatLeaveTheRoot) {
  fs::create_directories(dataDir / "root");
  // The file sits one level above the folder's root, exactly where "../secret" would land if it
  // were let through.
  std::string outside = (dataDir / "secret").string();
  ASSERT_TRUE(files::writeFileAtomic(outside, "keep"));
  files::Folder folder(dataDir / "root");
  for (const char* bad : {"../secret", "../x", "a/../../secret", "..", "/etc/passwd", "a\\b", ""}) {
    SCOPED_TRACE(bad);
    // Cleared for each name, so that the error found below comes from this name and not an earlier
    // one.
    logs.clear();
    EXPECT_FALSE(files::isSafeName(bad));
    EXPECT_FALSE(folder.write(bad, "evil"));
    EXPECT_EQ(folder.read(bad), "");
    EXPECT_FALSE(folder.remove(bad));
    EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "refused file name"));
  }
  EXPECT_EQ(files::readFile(outside), "keep");
  // Two dots are refused only as a whole path part; inside a longer name, as in "..a" or "a..b",
  // they are ordinary characters.
  for (const char* good : {"a", "a/b", "..a", "a..b/c", ".rd/x"}) EXPECT_TRUE(files::isSafeName(good)) << good;
}

TEST_F(Files, WriteInterruptedBeforeRenameKeepsTheOldContent) {
  files::Folder folder(dataDir);
  ASSERT_TRUE(folder.write("record", "old"));
  fs::path seenTemp;
  // Returning true stops the write after the temporary file is complete and before the rename, so
  // the target is never touched.
  files::setInterruptBeforeRenameForTests([&](const fs::path& temp) {
    seenTemp = temp;
    return true;
  });
  EXPECT_FALSE(folder.write("record", "new content that never lands"));
  // The temporary file sits next to the target, complete, as a crash would leave it.
  EXPECT_EQ(seenTemp.parent_path(), dataDir);
  EXPECT_EQ(files::readFile(seenTemp), "new content that never lands");
  // The next read finds the old content and clears the leftover away.
  EXPECT_EQ(folder.read("record"), "old");
  EXPECT_FALSE(fs::exists(seenTemp));

  // Without this the next write would be interrupted as well.
  files::setInterruptBeforeRenameForTests(nullptr);
  ASSERT_TRUE(folder.write("record", "new"));
  EXPECT_EQ(folder.read("record"), "new");
}

TEST_F(Files, AWriteWhoseFolderCannotBeMadeNamesThatFolder) {
  files::Folder folder(dataDir);
  ASSERT_TRUE(folder.write("plain", "x"));
  logs.clear();
  // "plain" is a file, so no folder can be made below it.
  EXPECT_FALSE(folder.write("plain/game/record", "v"));
  // The expected text stops before the system's own reason, whose wording differs between
  // platforms.
  std::string wanted = "cannot write " + (dataDir / "plain/game/record").string() + ": cannot create the folder " +
                       (dataDir / "plain/game").string() + ": ";
  EXPECT_EQ(logs.count(wanted), 1) << (logs.texts().empty() ? "" : logs.texts().front());
  EXPECT_EQ(logs.texts().size(), 1u);
  EXPECT_EQ(files::readFile(dataDir / "plain"), "x");
}

TEST_F(Files, ReadsTellMissingFromUnreadable) {
  files::Folder folder(dataDir);
  ASSERT_TRUE(folder.write("here", "text"));
  ASSERT_TRUE(folder.write("plain", "x"));
  fs::create_directories(dataDir / "a-folder");
  // Missing means that nothing can be there to read, even when a parent turns out to be a file.
  // Unreadable means that something stood in the way, and it carries a reason.
  struct Case {
    const char* name;
    files::ReadError error;
    const char* what;
  } cases[] = {
      {"here", files::ReadError::None, "an ordinary file"},
      {"absent", files::ReadError::Missing, "no such file"},
      {"plain/below", files::ReadError::Missing, "a parent that is a file"},
      {"a-folder", files::ReadError::Unreadable, "a folder in the file's place"},
      {"../outside", files::ReadError::Unreadable, "a refused name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = folder.tryRead(c.name);
    EXPECT_EQ(r.error, c.error);
    if (c.error == files::ReadError::Unreadable) {
      EXPECT_FALSE(r.reason.empty());
    }
    // Failed reads give empty text, so callers need the error to tell them from an empty file.
    EXPECT_EQ(r.text, c.error == files::ReadError::None ? "text" : "");
  }
}

TEST_F(Files, LeftoversOfInterruptedWritesGoUnlessTheirWriterStillRuns) {
  files::Folder folder(dataDir);
  ASSERT_TRUE(folder.write("record", "kept"));
  const std::string self = std::to_string(::getpid());
  // Pid 1 always runs; a pid past the system's limit never does.
  const std::vector<std::pair<std::string, bool>> leftovers = {
      {"record.tmp" + self + "-0", true},  {"record.tmp999999999-3", true}, {"record.tmp1-7", false},
      {"record.tmpjunk", false},           {"other.tmp" + self + "-0", false}, {"record.tmp" + self + "-", false},
  };
  for (const auto& [name, gone] : leftovers) ASSERT_TRUE(files::writeFileAtomic(dataDir / name, "partial"));
  // The read itself does the clearing; nothing else here removes files.
  EXPECT_EQ(folder.tryRead("record").text, "kept");
  for (const auto& [name, gone] : leftovers) EXPECT_EQ(fs::exists(dataDir / name), !gone) << name;
  // One line is logged for each file removed: the one with this process's pid and the one with the
  // dead pid.
  EXPECT_EQ(logs.count("left by an interrupted write"), 2);
}
