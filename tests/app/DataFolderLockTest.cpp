// One game per data folder: the lock file, what a second holder is told, and the release.
#include "app/DataFolderLock.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "tests/support/GameTest.h"

namespace {

namespace fs = std::filesystem;
using app::DataFolderLock;
using DataFolderLockTest = testing_support::GameTest;

TEST_F(DataFolderLockTest, ASecondHolderLearnsTheFirstsPidUntilTheFirstLetsGo) {
  std::string folder = dataDir.string();
  auto first = std::make_unique<DataFolderLock>(folder);
  ASSERT_EQ(first->state(), DataFolderLock::State::Held) << first->reason();
  EXPECT_TRUE(first->reason().empty());
  EXPECT_EQ(platform::files::readFile(dataDir / DataFolderLock::kFileName), std::to_string(::getpid()) + "\n");
  {
    // flock locks belong to the open file, so a second open in this process is kept out too.
    DataFolderLock second(folder);
    EXPECT_EQ(second.state(), DataFolderLock::State::InUse);
    EXPECT_EQ(second.holderPid(), ::getpid());
  }
  first.reset();
  DataFolderLock third(folder);
  EXPECT_EQ(third.state(), DataFolderLock::State::Held);
}

TEST_F(DataFolderLockTest, AHolderWithoutAPidTextIsStillInUseAndAFolderWithoutALockFileIsUnavailable) {
  std::string folder = dataDir.string();
  DataFolderLock first(folder);
  ASSERT_EQ(first.state(), DataFolderLock::State::Held);
  // The holder had not written its pid yet: the folder is in use all the same.
  ASSERT_EQ(::truncate((dataDir / DataFolderLock::kFileName).c_str(), 0), 0);
  DataFolderLock second(folder);
  EXPECT_EQ(second.state(), DataFolderLock::State::InUse);
  EXPECT_EQ(second.holderPid(), 0);
  // A pid text left by a run that ended locks nothing.
  ASSERT_TRUE(platform::files::writeFileAtomic(dataDir / "old" / DataFolderLock::kFileName, "4242\n"));
  EXPECT_EQ(DataFolderLock((dataDir / "old").string()).state(), DataFolderLock::State::Held);

  struct Case {
    const char* what;
    fs::path folder;
    const char* reason;
  } cases[] = {
      {"no such folder", dataDir / "no-such-folder", "No such file or directory"},
      {"a link in the lock file's place", dataDir / "linked", "Too many levels of symbolic links"},
  };
  fs::create_directories(dataDir / "linked");
  fs::create_symlink(dataDir / "elsewhere", dataDir / "linked" / DataFolderLock::kFileName);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolderLock lock(c.folder.string());
    EXPECT_EQ(lock.state(), DataFolderLock::State::Unavailable);
    EXPECT_NE(lock.reason().find(c.reason), std::string::npos) << lock.reason();
  }
  EXPECT_FALSE(fs::exists(dataDir / "elsewhere"));
}

}  // namespace
