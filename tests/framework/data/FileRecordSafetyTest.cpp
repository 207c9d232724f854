// The save record never loses a save on a guess: what cannot be read is left alone, damaged
// records are kept aside without replacing earlier copies, leftovers of interrupted writes go,
// and a write that fails is reported and retried.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordStorage.h"
#include "platform/files/Files.h"
#include "tests/support/GameTest.h"

namespace fs = std::filesystem;
namespace files = platform::files;

namespace {

class SaveRecordSafety : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The game's storage: the middleware's save files (the in-process SDK's game folder).
    compose::installSdkBridge();
  }

  bool initRecord() {
    bool ok = false;
    FileRecord::init([&](bool r) { ok = r; });
    return ok;
  }

  // A relaunch on the same data folder.
  bool restart() {
    FileRecord::resetForTests();
    logs.clear();
    return initRecord();
  }

  fs::path saveFile(const std::string& name) const { return dataDir / "game" / name; }

  // Plays on for a while: settings change, the 3 s tick runs, the game quits.
  void playAndQuit() {
    FileRecord::setData("music", std::string("0"));
    runSeconds(3.5f);
    FileRecord::setData("sound", std::string("0"));
    FileRecord::flush();
    FileRecord::flushPending();
  }

  // One error line, a new record in memory, nothing written over the file, and the run knows.
  void expectUnreadableRecordLeftAlone(const std::function<void()>& fileUnchanged) {
    EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "the save record record_proj38 cannot be read"));
    EXPECT_EQ(logs.count("cannot be read"), 1);
    EXPECT_EQ(FileRecord::getData(FileRecord::RECORD_VERSION_KEY), "2");
    fileUnchanged();
    EXPECT_FALSE(fs::exists(saveFile("record_proj38.bad")));
    ASSERT_TRUE(FileRecord::saveProblem().has_value());
    EXPECT_NE(FileRecord::saveProblem()->find("could not be read"), std::string::npos);
  }
};

TEST_F(SaveRecordSafety, ARecordThatIsAFolderIsLeftAsItIsAndNoFreshRecordReplacesIt) {
  fs::create_directories(saveFile("record_proj38"));
  ASSERT_TRUE(files::writeFileAtomic(saveFile("record_proj38") / "inside", "player's things"));
  ASSERT_TRUE(initRecord());
  playAndQuit();
  expectUnreadableRecordLeftAlone([&] {
    EXPECT_TRUE(fs::is_directory(saveFile("record_proj38")));
    EXPECT_EQ(files::readFile(saveFile("record_proj38") / "inside"), "player's things");
  });
}

TEST_F(SaveRecordSafety, ARecordWithoutReadPermissionIsLeftByteIdentical) {
  const std::string text = R"({"__age__":"41","__version__":"2","__files__":"","items_data":"{\"2\":99}"})";
  ASSERT_TRUE(files::writeFileAtomic(saveFile("record_proj38"), text));
  fs::permissions(saveFile("record_proj38"), fs::perms::none);
  // The folders stay writable, so a run that did write would replace the file.
  fs::permissions(dataDir, fs::perms::all);
  fs::permissions(dataDir / "game", fs::perms::all);
  // Permissions stop no root: the run is a child that gives up root first.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(77);
    bool ok = initRecord();
    playAndQuit();
    bool said = logs.contains(platform::LogLevel::Error, "the save record record_proj38 cannot be read") &&
                logs.count("cannot be read") == 1;
    _exit(ok && said && FileRecord::saveProblem() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the run did not report the unreadable record once";
  fs::permissions(saveFile("record_proj38"), fs::perms::owner_read);
  EXPECT_EQ(files::readFile(saveFile("record_proj38")), text);
  EXPECT_FALSE(fs::exists(saveFile("record_proj38.bad")));
}

TEST_F(SaveRecordSafety, EachDamagedLoadKeepsItsOwnCopyWithoutReplacingAnEarlierOne) {
  const std::string damaged[] = {"{broken first", "[\"not a map\"]", "{\"__age__\": 3}"};
  const char* copies[] = {"record_proj38.bad", "record_proj38.bad.1", "record_proj38.bad.2"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(files::writeFileAtomic(saveFile("record_proj38"), damaged[i]));
    ASSERT_TRUE(restart());
    EXPECT_TRUE(logs.contains("存档数据损坏"));
    FileRecord::flush();
    EXPECT_FALSE(FileRecord::saveProblem().has_value());
    for (int k = 0; k <= i; ++k) EXPECT_EQ(files::readFile(saveFile(copies[k])), damaged[k]) << copies[k];
  }
  // The fresh record replaced the damaged one only after its copy was safe.
  EXPECT_EQ(FileRecord::decodeData(files::readFile(saveFile("record_proj38")))->at("__version__"), "2");
}

TEST_F(SaveRecordSafety, ALeftoverTemporaryFileIsRemovedAtTheNextOpen) {
  ASSERT_TRUE(initRecord());
  FileRecord::setData("music", std::string("0"));
  FileRecord::flush();
  // A write stopped before its rename leaves the complete temporary file beside the record.
  fs::path leftover;
  files::setInterruptBeforeRenameForTests([&](const fs::path& temp) {
    leftover = temp;
    return true;
  });
  FileRecord::setData("music", std::string("1"));
  FileRecord::flush();
  files::setInterruptBeforeRenameForTests(nullptr);
  ASSERT_TRUE(fs::exists(leftover));
  EXPECT_EQ(leftover.parent_path(), dataDir / "game");

  ASSERT_TRUE(restart());
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(logs.contains("---> 读取存档！"));
  EXPECT_EQ(FileRecord::getData("music"), "0");
}

TEST_F(SaveRecordSafety, AnUnwritableDataFolderIsReportedAtEveryFlushUntilAWriteLands) {
  // The game folder's name taken by a file: nothing below it can be written.
  ASSERT_TRUE(files::writeFileAtomic(dataDir / "game", "in the way"));
  ASSERT_TRUE(initRecord());
  EXPECT_TRUE(logs.contains("存档未找到"));
  FileRecord::setData("music", std::string("0"));
  runSeconds(3.1f);
  EXPECT_EQ(logs.count("cannot write"), 1);
  ASSERT_TRUE(FileRecord::saveProblem().has_value());
  EXPECT_NE(FileRecord::saveProblem()->find("could not be written"), std::string::npos);
  // Nothing changed since, yet the next tick tries again: the change is still unsaved.
  runSeconds(3.0f);
  EXPECT_EQ(logs.count("cannot write"), 2);

  fs::remove(dataDir / "game");
  runSeconds(3.0f);
  EXPECT_EQ(logs.count("cannot write"), 2);
  EXPECT_FALSE(FileRecord::saveProblem().has_value());
  EXPECT_EQ(FileRecord::decodeData(files::readFile(saveFile("record_proj38")))->at("music"), "0");
}

// A storage whose damaged-copy writes fail.
class NoRoomForCopies final : public RecordStorage {
 public:
  std::map<std::string, std::string> files;
  void readFile(const std::string& file, FileCallback callback) override {
    auto it = files.find(file);
    callback(it == files.end() ? files::ReadResult::notFound() : files::ReadResult::found(it->second));
  }
  bool writeFile(const std::string& file, const std::string& data) override {
    if (file.find(".bad") != std::string::npos) return false;
    files[file] = data;
    return true;
  }
  void deleteFile(const std::string& file) override { files.erase(file); }
  void sendCloudCopy(const std::string&) override { ++cloudCopies; }
  int cloudCopies = 0;
};

TEST_F(SaveRecordSafety, ADamagedRecordThatCannotBeKeptAsideIsNeverReplaced) {
  auto storage = std::make_shared<NoRoomForCopies>();
  storage->files["record_proj38"] = "{damaged";
  FileRecord::setStorage(storage);
  ASSERT_TRUE(initRecord());
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "could not be kept aside"));
  playAndQuit();
  FileRecord::sendCloudRecord();
  EXPECT_EQ(storage->files.at("record_proj38"), "{damaged");
  EXPECT_EQ(storage->cloudCopies, 0);
  EXPECT_TRUE(FileRecord::saveProblem().has_value());
}

}  // namespace
