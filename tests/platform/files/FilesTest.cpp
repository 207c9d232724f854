#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include "tests/support/GameTest.h"

namespace files = platform::files;
namespace fs = std::filesystem;

using Files = testing_support::GameTest;

TEST_F(Files, WritesReadsAndDeletesUnderTheRoot) {
  files::Folder folder(dataDir / ".rd");
  EXPECT_EQ(folder.read("record"), "");
  EXPECT_FALSE(folder.exists("record"));
  ASSERT_TRUE(folder.write("record", "v1 存档"));
  EXPECT_EQ(folder.read("record"), "v1 存档");
  ASSERT_TRUE(folder.write("record", "v2"));
  EXPECT_EQ(folder.read("record"), "v2");
  ASSERT_TRUE(folder.write("sub/dir/side", ""));
  EXPECT_TRUE(fs::is_regular_file(dataDir / ".rd/sub/dir/side"));
  EXPECT_TRUE(folder.exists("sub/dir/side"));
  EXPECT_TRUE(folder.remove("record"));
  EXPECT_TRUE(folder.remove("record"));  // already gone still counts as gone
  EXPECT_EQ(folder.read("record"), "");
  // No temporary files are left behind.
  int count = 0;
  for (auto& e : fs::recursive_directory_iterator(dataDir / ".rd")) count += e.is_regular_file();
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(logs.texts().empty());
}

TEST_F(Files, RefusesNamesThatLeaveTheRoot) {
  fs::create_directories(dataDir / "root");
  std::string outside = (dataDir / "secret").string();
  ASSERT_TRUE(files::writeFileAtomic(outside, "keep"));
  files::Folder folder(dataDir / "root");
  for (const char* bad : {"../secret", "../x", "a/../../secret", "..", "/etc/passwd", "a\\b", ""}) {
    SCOPED_TRACE(bad);
    logs.clear();
    EXPECT_FALSE(files::isSafeName(bad));
    EXPECT_FALSE(folder.write(bad, "evil"));
    EXPECT_EQ(folder.read(bad), "");
    EXPECT_FALSE(folder.remove(bad));
    EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "refused file name"));
  }
  EXPECT_EQ(files::readFile(outside), "keep");
  for (const char* good : {"a", "a/b", "..a", "a..b/c", ".rd/x"}) EXPECT_TRUE(files::isSafeName(good)) << good;
}

TEST_F(Files, WriteInterruptedBeforeRenameKeepsTheOldContent) {
  files::Folder folder(dataDir);
  ASSERT_TRUE(folder.write("record", "old"));
  fs::path seenTemp;
  files::setInterruptBeforeRenameForTests([&](const fs::path& temp) {
    seenTemp = temp;
    return true;
  });
  EXPECT_FALSE(folder.write("record", "new content that never lands"));
  EXPECT_EQ(folder.read("record"), "old");
  // The temporary file sits next to the target, complete, as a crash would leave it.
  EXPECT_EQ(seenTemp.parent_path(), dataDir);
  EXPECT_EQ(files::readFile(seenTemp), "new content that never lands");

  files::setInterruptBeforeRenameForTests(nullptr);
  ASSERT_TRUE(folder.write("record", "new"));
  EXPECT_EQ(folder.read("record"), "new");
}
