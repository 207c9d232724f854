/*
 * Checks the key store, the game file functions and the device id kept in that store, against a
 * temporary data folder. Keys live under qfsdk and game files under game, and names that would
 * leave those folders are refused. Calls go through a storage delegate that can be set once, which
 * the stub classes here are used to show. The device id tests simulate a new program start by
 * resetting the platform, setting the same data path and installing again.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "sdk/tools/QFStorage.h"
#include "sdk/tools/QFTools.h"
#include "tests/sdk/base/SdkConfigFixture.h"

using namespace QFSDK::Tools;

namespace {

class SdkStorage : public sdk_test::SdkConfigTest {
 protected:
  void SetUp() override {
    SdkConfigTest::SetUp();
    install();
  }
};

TEST_F(SdkStorage, MissingOrEmptyKeyGivesTheDefault) {
  EXPECT_EQ(QFStorageManager::getStorage("k", "d"), "d");
  QFStorageManager::setStorage("k", "");
  // The file exists but is empty, so the default returned next comes from the empty content and
  // not from a missing file.
  EXPECT_TRUE(std::filesystem::exists(dataDir / "qfsdk" / "k"));
  EXPECT_EQ(QFStorageManager::getStorage("k", "d"), "d");
  QFStorageManager::setStorage("k", "value");
  EXPECT_EQ(QFStorageManager::getStorage("k", "d"), "value");
}

TEST_F(SdkStorage, UnsafeKeysNeverBecomePaths) {
  for (std::string key : {"../escape", "a/b", "a\\b", "..", "", "/abs"}) {
    QFStorageManager::setStorage(key, "x");
    // The write gave no error to the caller; that the default comes back is how it shows that "x"
    // was not kept.
    EXPECT_EQ(QFStorageManager::getStorage(key, "d"), "d") << key;
  }
  EXPECT_FALSE(std::filesystem::exists(dataDir / "escape"));
  // Refusing "a/b" must happen before any folder is made, so not even "a" may exist.
  EXPECT_FALSE(std::filesystem::exists(dataDir / "qfsdk" / "a"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "refused storage key: ../escape"));
}

TEST_F(SdkStorage, GameFilesKeepSubFoldersAndRefuseEscapes) {
  // Unlike keys, game file names may contain folders, and the missing .rd folder is created by the
  // write.
  QFStorageManager::writeFile(".rd/record_proj38", "{\"__age__\":\"1\"}");
  EXPECT_TRUE(std::filesystem::exists(dataDir / "game" / ".rd" / "record_proj38"));
  std::optional<platform::files::ReadResult> read;
  QFStorageManager::readFile(".rd/record_proj38", [&](const platform::files::ReadResult& r) { read = r; });
  ASSERT_TRUE(read.has_value()) << "the default storage answers before readFile returns";
  EXPECT_TRUE(read->ok());
  EXPECT_EQ(read->text, "{\"__age__\":\"1\"}");

  for (std::string bad : {"../outside", "/etc/passwd", ".rd/../../x"}) {
    // Cleared in each round, so an answer left from the previous name can't pass for this one.
    read.reset();
    QFStorageManager::readFile(bad, [&](const platform::files::ReadResult& r) { read = r; });
    ASSERT_TRUE(read.has_value()) << bad;
    // A refused name reads as unreadable, while an absent file reads as missing, so a caller can
    // tell the two apart.
    EXPECT_TRUE(read->unreadable()) << bad;
    EXPECT_FALSE(QFStorageManager::writeFile(bad, "x")) << bad;
    QFStorageManager::deleteFile(bad);
  }
  EXPECT_FALSE(std::filesystem::exists(dataDir / "outside"));

  QFStorageManager::readFile("missing", [&](const platform::files::ReadResult& r) { read = r; });
  EXPECT_TRUE(read->missing());
  QFStorageManager::deleteFile(".rd/record_proj38");
  // Deleting a file that is already gone has to be harmless.
  QFStorageManager::deleteFile(".rd/record_proj38");
  EXPECT_FALSE(std::filesystem::exists(dataDir / "game" / ".rd" / "record_proj38"));
}

// Answers each key with a fixed text and ignores writes, so reading "memory" proves that the
// delegate was asked, as neither a file nor the default "d" holds it.
struct MemoryStorage : QFStorageInterface {
  std::optional<std::string> hook_getStorage(const std::string&) override { return "memory"; }
  void hook_setStorage(const std::string&, const std::string&) override {}
  void hook_readFile(const std::string&, ReadCallback cb) override { cb(platform::files::ReadResult::notFound()); }
  bool hook_writeFile(const std::string&, const std::string&) override { return true; }
  void hook_deleteFile(const std::string&) override {}
};
// Differs from its base in the answer alone, which reveals which of the two delegates is in use.
struct OtherStorage : MemoryStorage {
  std::optional<std::string> hook_getStorage(const std::string&) override { return "other"; }
};

TEST_F(SdkStorage, FirstOfferedStorageModuleKeepsTheStorage) {
  QFLog::setDebug(true);
  QFStorageManager::Instance().setStorageDelegate(std::make_shared<MemoryStorage>());
  // The second offer is ignored without a log line, so the message appears once and names the
  // first class.
  QFStorageManager::Instance().setStorageDelegate(std::make_shared<OtherStorage>());
  EXPECT_EQ(QFStorageManager::getStorage("any", "d"), "memory");
  EXPECT_EQ(logs.count("QFSDK/Tools/QFStorageManager: 设置存档module:"), 1);
  EXPECT_TRUE(logs.contains("设置存档module:MemoryStorage"));
}

TEST_F(SdkStorage, DeviceIdIsMadeOnceAndSurvivesARestart) {
  std::string first = QFUserDevice::uuid();
  // The id is a 36-character UUID followed by "_chn-test", which is 9 more, 45 in total.
  ASSERT_EQ(first.size(), 36u + 9);
  EXPECT_EQ(first.substr(36), "_chn-test");
  EXPECT_EQ(QFStorageManager::getStorage(QFUserDevice::kStorageKey, ""), "{\"uuid\":\"" + first + "\"}");

  // A new start of the program with another channel id keeps the stored id.
  platform::resetAllForTests();
  // Set again after the reset and before install(), to the same folder, so the second start finds
  // the record written by the first.
  platform::Application::setPersistentDataPath(dataDir.string());
  config["s_sdk_vex_channel_id"] = "other-channel";
  install();
  // A newly made id would end in "_other-channel", so equality shows that the stored one was read.
  EXPECT_EQ(QFUserDevice::uuid(), first);
}

TEST_F(SdkStorage, DamagedDeviceRecordIsReplaced) {
  // Three kinds of damage: text that doesn't parse, a uuid that is not a string, and an object
  // without the field.
  for (std::string stored : {"not json", "{\"uuid\":5}", "{}"}) {
    platform::resetAllForTests();
    platform::Application::setPersistentDataPath(dataDir.string());
    install();
    // The damaged record must be in place before uuid() is first called in this start.
    QFStorageManager::setStorage(QFUserDevice::kStorageKey, stored);
    std::string id = QFUserDevice::uuid();
    EXPECT_EQ(id.size(), 45u) << stored;
    // The new id also has to replace the record in the store, or the next start would make yet
    // another one.
    EXPECT_EQ(QFStorageManager::getStorage(QFUserDevice::kStorageKey, ""), "{\"uuid\":\"" + id + "\"}") << stored;
  }
}

}  // namespace
