/*
 * Checks the life of the save record: loading or resetting at init, changes held in memory, the
 * write at the 3 second tick or at quit, side files, and the cloud copy. Most tests install a fake
 * SDK bridge whose files map acts as the disk and whose request list shows what was sent to the
 * cloud. It has to be in place, with its files filled, before init reads the record. FileRecord is
 * static, so tests that start it several times call resetForTests in between. Simulated time from
 * runSeconds drives the ticks.
 */
#include "framework/data/FileRecord.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "channel/records/SdkCommands.h"
#include "platform/codec/Bytes.h"
#include "platform/codec/Json.h"
#include "platform/core/Application.h"
#include "platform/files/Files.h"
#include "tests/support/FakeSdkBridge.h"
#include "tests/support/GameTest.h"

using namespace platform;
using testing_support::FakeSdkBridge;

namespace {

class SaveRecord : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The game's storage: the middleware's save files (the in-process SDK's game folder).
    compose::installSdkBridge();
    installSeams();
  }

  // Clears the collected events and tips and points the hooks at this fixture. The cloud table
  // calls it again after each resetForTests, so every case starts with empty lists and its own
  // hooks.
  void installSeams() {
    statis.clear();
    tips.clear();
    FileRecord::statisticsEvent = [this](const std::string& id, const std::string& p1, const std::string& p2) {
      // Joins the three parts with slashes, so a whole event compares as one text such as
      // "99998/2/0".
      statis.push_back(id + "/" + p1 + "/" + p2);
    };
    FileRecord::showTip = [this](const std::string& t) { tips.push_back(t); };
  }

  bool initRecord() {
    // Holds the answer only if init calls back before it returns; a later callback would write to
    // a local that is gone.
    bool ok = false;
    FileRecord::init([&](bool r) { ok = r; });
    return ok;
  }

  // The record file's content as a JSON object.
  static Json fileJson(const std::string& text) { return codec::parseJson(text); }

  // Builds what the cloud would deliver: record to JSON text, then gzip, then Base64. Receiving
  // has to undo these steps in reverse order.
  static std::string cloudOf(const FileRecord::Record& r) {
    return codec::base64Encode(codec::gzip(codec::asBytes(FileRecord::encodeData(r))));
  }

  std::vector<std::string> statis;
  std::vector<std::string> tips;
};

// The saves on disk, as this platform's bridge keeps them (the in-process SDK's game files).
std::filesystem::path saveFile(const std::filesystem::path& dataDir, const std::string& name) {
  return dataDir / "game" / name;
}

}  // namespace

TEST_F(SaveRecord, FirstStartCreatesTheMetaKeysAndWritesThemWithinThreeSeconds) {
  ASSERT_TRUE(initRecord());
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "提示] FileRecord._readRecord 存档未找到！重置存档！"));
  FileRecord::Record fresh{{"__age__", "0"}, {"__version__", "2"}, {"__files__", ""}};
  // Comparing the whole map also shows that no key beyond these three is created.
  EXPECT_EQ(*FileRecord::record, fresh);
  auto path = saveFile(dataDir, "record_proj38");
  // init only marks the new record as changed; the file first appears at the tick.
  EXPECT_FALSE(std::filesystem::exists(path));

  runSeconds(3.05f);
  ASSERT_TRUE(std::filesystem::exists(path));
  Json written = fileJson(files::readFile(path));
  // Every value is stored as a JSON string, the numeric ones included.
  EXPECT_EQ(written, Json({{"__age__", "0"}, {"__files__", ""}, {"__version__", "2"}}));
  EXPECT_FALSE(FileRecord::bNeedFlush);
}

TEST_F(SaveRecord, TwoSetDataCallsRaiseTheAgeByTwoAndCauseOneWriteAtTheNextTick) {
  auto sdk = FakeSdkBridge::install();
  // The stored age of 7 is the base for the count: two setData calls make it 9, and the write
  // itself does not raise it.
  sdk->files["record_proj38"] = R"({"__age__":"7","__version__":"2","__files__":"","coins":"10"})";
  ASSERT_TRUE(initRecord());
  EXPECT_TRUE(logs.contains("---> 读取存档！"));
  EXPECT_EQ(FileRecord::getData("coins"), "10");

  runSeconds(1.0f);
  FileRecord::setData("coins", std::string("11"));
  FileRecord::setData("music", std::string("0"));
  EXPECT_EQ(FileRecord::getData("__age__"), "9");
  EXPECT_EQ(fileJson(sdk->files["record_proj38"])["coins"], "10");  // nothing written at once

  // 1.0 + 2.1 seconds passes the 3 second tick just once, so both changes land in a single write.
  runSeconds(2.1f);  // the 3 s tick
  Json written = fileJson(sdk->files["record_proj38"]);
  EXPECT_EQ(written["coins"], "11");
  EXPECT_EQ(written["music"], "0");
  EXPECT_EQ(written["__age__"], "9");
  // Every write also sends one cloud copy, so the copies count the writes.
  EXPECT_EQ(sdk->requestsOf(SdkCmd::kSetUserCloudStorage).size(), 1u);

  // Runs on to about 9 seconds, past two more ticks, to show that a tick without changes writes
  // nothing.
  runSeconds(6.0f);  // clean: no further write
  EXPECT_EQ(sdk->requestsOf(SdkCmd::kSetUserCloudStorage).size(), 1u);
}

TEST_F(SaveRecord, CloudCopyIsTheGzipBase64OfTheWrittenText) {
  auto sdk = FakeSdkBridge::install();
  ASSERT_TRUE(initRecord());
  FileRecord::setData("k", std::string("v"));
  runSeconds(3.05f);
  auto sent = sdk->requestsOf(SdkCmd::kSetUserCloudStorage);
  ASSERT_EQ(sent.size(), 1u);
  std::string data = sent[0]["data"]["data"].get<std::string>();
  // The exact text is compared, not parsed JSON, so the cloud copy must match the file byte for
  // byte.
  EXPECT_EQ(codec::asText(codec::gunzip(codec::base64Decode(data))), sdk->files["record_proj38"]);

  // Switching the automatic copy off stops only the cloud request: the count stays at 1 while the
  // file still receives the new value.
  FileRecord::autoCloudEnable = false;
  FileRecord::setData("k", std::string("w"));
  runSeconds(3.05f);
  EXPECT_EQ(sdk->requestsOf(SdkCmd::kSetUserCloudStorage).size(), 1u);
  EXPECT_EQ(fileJson(sdk->files["record_proj38"])["k"], "w");
}

TEST_F(SaveRecord, AnOutdatedOrUnversionedRecordIsReplacedWithTheWarning) {
  // The first text has version 1 and the second has none. Both count as a changed version, not as
  // damage, and lose their coins.
  for (const char* text : {R"({"__age__":"5","__version__":"1","__files__":"","coins":"10"})",
                           R"({"__age__":"5","__files__":"","coins":"10"})"}) {
    SCOPED_TRACE(text);
    FileRecord::resetForTests();
    logs.clear();
    // A new bridge per case keeps the file written by the previous case out of this one.
    auto sdk = FakeSdkBridge::install();
    sdk->files["record_proj38"] = text;
    ASSERT_TRUE(initRecord());
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "警告] FileRecord._readRecord 存档版本改变！重置存档！"));
    EXPECT_EQ(FileRecord::getData("coins"), std::nullopt);
    EXPECT_EQ(FileRecord::getData("__age__"), "0");
    EXPECT_EQ(FileRecord::getData("__version__"), "2");
    // The reset happens in memory, and the old file is replaced only when the next tick writes.
    runSeconds(3.05f);
    EXPECT_EQ(fileJson(sdk->files["record_proj38"])["__version__"], "2");
  }
}

TEST_F(SaveRecord, DamagedFileIsResetAndKeptAside) {
  // Four ways to be damaged: cut off in the middle, a number where a text is required, an array in
  // place of an object, and bytes that are no JSON.
  const std::string cases[] = {R"({"__age__":"3","__version__":"2","__fil)",  // torn
                               R"({"__age__":3,"__version__":"2","__files__":""})",  // not all texts
                               R"(["__age__"])", "\x01\x02garbage"};
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    FileRecord::resetForTests();
    logs.clear();
    auto path = saveFile(dataDir, "record_proj38");
    // This test stays on the in-process SDK storage from SetUp, so damaged text and kept copy are
    // real files on disk.
    ASSERT_TRUE(files::writeFileAtomic(path, text));
    // One damaged copy per case (later copies take numbered names).
    std::filesystem::remove(saveFile(dataDir, "record_proj38.bad"));
    ASSERT_TRUE(initRecord());
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "警告] FileRecord._readRecord 存档数据损坏！重置存档！"));
    EXPECT_TRUE(logs.contains(LogLevel::Error, "FileRecord._decodeData "));
    // The copy keeps the damaged content unchanged, so nothing is lost when the fresh record takes
    // over the file.
    EXPECT_EQ(files::readFile(saveFile(dataDir, "record_proj38.bad")), text);
    EXPECT_EQ(FileRecord::getData("__age__"), "0");
    runSeconds(3.05f);
    EXPECT_EQ(fileJson(files::readFile(path))["__version__"], "2");
  }
}

TEST_F(SaveRecord, NullValuesDecodeAsEmptyAndSetDataOfNoneStoresEmpty) {
  auto sdk = FakeSdkBridge::install();
  // Null is accepted and read as an empty text, unlike a number, which makes the whole record
  // count as damaged.
  sdk->files["record_proj38"] = R"({"__age__":"1","__version__":"2","__files__":null,"name":null})";
  ASSERT_TRUE(initRecord());
  EXPECT_EQ(FileRecord::getData("name"), "");
  EXPECT_EQ(FileRecord::getData("__files__"), "");
  FileRecord::setData("other", std::nullopt);
  EXPECT_EQ(FileRecord::getData("other"), "");
  // The single setData call raised the age from 1 to 2; turning nulls into empty texts at load did
  // not.
  EXPECT_EQ(FileRecord::getData("__age__"), "2");
}

TEST_F(SaveRecord, BeforeInitGetAnswersNoneAndSetIsIgnoredWithAnError) {
  auto sdk = FakeSdkBridge::install();
  EXPECT_EQ(FileRecord::getData("music"), std::nullopt);
  // Without a loaded record there is nothing to change, so the call logs an error and does not
  // create one.
  FileRecord::setData("music", std::string("0"));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "FileRecord.setData(\"music\")"));
  EXPECT_FALSE(FileRecord::record.has_value());
  // Passes a tick to show that the ignored change is not written later either.
  runSeconds(4.0f);
  EXPECT_TRUE(sdk->files.empty());
}

TEST_F(SaveRecord, PendingChangesAreWrittenAtQuit) {
  auto sdk = FakeSdkBridge::install();
  ASSERT_TRUE(initRecord());
  // Lets the first tick write the fresh record, so that coins is the only change left pending
  // below.
  runSeconds(3.05f);
  FileRecord::setData("coins", std::string("42"));
  // One second more is about 4 in total, short of the tick at 6, so the value exists in memory
  // only.
  runSeconds(1.0f);
  EXPECT_FALSE(fileJson(sdk->files["record_proj38"]).contains("coins"));
  // Quitting flushes the pending change at once and clears the flag, without waiting for a tick.
  Application::quit();
  EXPECT_EQ(fileJson(sdk->files["record_proj38"])["coins"], "42");
  EXPECT_FALSE(FileRecord::bNeedFlush);
}

TEST_F(SaveRecord, SideFilesAreListedOnceAppendedAfterASemicolonAndDeletedByAReset) {
  auto sdk = FakeSdkBridge::install();
  ASSERT_TRUE(initRecord());
  FileRecord::setDataToFile("vesselVersion", "1.0");
  // Writing the same name again replaces the file's content but adds no second entry to the list.
  FileRecord::setDataToFile("vesselVersion", "1.1");
  EXPECT_EQ(FileRecord::getData("__files__"), "vesselVersion");
  FileRecord::setDataToFile("other/side", "x");
  // __files__ holds the side file names joined by semicolons. The slash in "other/side" is kept as
  // part of the name.
  EXPECT_EQ(FileRecord::getData("__files__"), "vesselVersion;other/side");
  EXPECT_EQ(sdk->files["vesselVersion"], "1.1");

  std::string read = "unset";
  FileRecord::getDataFromFile("vesselVersion", [&](const std::string& t) { read = t; });
  EXPECT_EQ(read, "1.1");
  // A file that does not exist answers with an empty text. read held "1.1" before, so the callback
  // did run.
  FileRecord::getDataFromFile("never", [&](const std::string& t) { read = t; });
  EXPECT_EQ(read, "");

  // The names in __files__ tell the reset which side files to delete, after which the list starts
  // empty again.
  FileRecord::resetRecord();
  EXPECT_EQ(sdk->files.count("vesselVersion"), 0u);
  EXPECT_EQ(sdk->files.count("other/side"), 0u);
  EXPECT_EQ(FileRecord::getData("__files__"), "");
}

TEST_F(SaveRecord, AfterDeletAllDataALaterWriteStillLeavesTheNextStartWithANewRecord) {
  auto sdk = FakeSdkBridge::install();
  ASSERT_TRUE(initRecord());
  FileRecord::setData("coins", std::string("5"));
  FileRecord::setDataToFile("vesselVersion", "1.0");
  runSeconds(3.05f);
  // Removes the record and its listed side file from storage but leaves the record in memory, so
  // the game can play on.
  FileRecord::deletAllData(false);
  EXPECT_EQ(sdk->files.count("record_proj38"), 0u);
  EXPECT_EQ(sdk->files.count("vesselVersion"), 0u);
  EXPECT_EQ(FileRecord::getData("coins"), "5");  // the running game keeps its record
  // A change after the deletion makes the next tick create the record file again, so deleting
  // alone does not keep it away.
  FileRecord::setData("coins", std::string("6"));
  runSeconds(3.05f);
  ASSERT_EQ(sdk->files.count("record_proj38"), 1u);

  FileRecord::resetForTests();
  sdk = FakeSdkBridge::install();
  // The next start is set up by hand with a version other than 2. That difference is enough for
  // init to begin a new record, so the coins do not come back.
  sdk->files["record_proj38"] = R"({"__age__":"9","__version__":"2123698745","__files__":"","coins":"6"})";
  ASSERT_TRUE(initRecord());
  EXPECT_EQ(FileRecord::getData("coins"), std::nullopt);
}

TEST_F(SaveRecord, CloudChoiceTable) {
  // Says how the scripted dialog behaves in a case. NotAsked means the cloud text has to be dealt
  // with before any question is put to the player.
  enum class Ask { NotAsked, Yes, No, Closed, AnswerTwice };
  struct Case {
    const char* name;
    std::string cloud;  // the received text
    Ask ask;
    bool adopted;
    std::vector<std::string> statis;
    std::vector<std::string> tips;
  };
  // The ages are chosen against the local record's age of 5: 12 is newer, 1 is older and 5 is
  // equal. Any difference leads to the question, and only the equal age is passed over in silence.
  FileRecord::Record newer{{"__age__", "12"}, {"__version__", "2"}, {"__files__", ""}, {"coins", "99"}};
  FileRecord::Record older = newer;
  older["__age__"] = "1";
  FileRecord::Record sameAge = newer;
  sameAge["__age__"] = "5";
  FileRecord::Record otherVersion = newer;
  otherVersion["__version__"] = "3";
  FileRecord::Record noAge{{"__version__", "2"}, {"coins", "99"}};
  // Unpacks without trouble but holds a number as age, so it fails at decoding, a later step than
  // bad Base64 or bad gzip.
  const std::string notTexts = codec::base64Encode(codec::gzip(codec::asBytes(R"({"__age__":12,"__version__":"2"})")));
  const std::string notJson = codec::base64Encode(codec::gzip(codec::asBytes("{broken")));

  // Refusals come in two kinds. Text that cannot be unpacked and a record without an age send the
  // event "99998/2/0"; text that is not JSON, values that are not texts and another version send
  // none.
  const std::vector<Case> cases = {
      {"empty", "", Ask::NotAsked, false, {}, {}},
      {"equal age ignored", cloudOf(sameAge), Ask::NotAsked, false, {}, {}},
      {"newer, yes adopts", cloudOf(newer), Ask::Yes, true, {}, {"使用云存档成功!"}},
      {"older, yes adopts", cloudOf(older), Ask::Yes, true, {}, {"使用云存档成功!"}},
      {"no keeps", cloudOf(newer), Ask::No, false, {}, {"使用本地存档成功!"}},
      {"closing keeps", cloudOf(newer), Ask::Closed, false, {}, {}},
      {"second answer ignored", cloudOf(newer), Ask::AnswerTwice, true, {}, {"使用云存档成功!"}},
      {"malformed Base64", "@@not base64@@", Ask::NotAsked, false, {"99998/2/0"}, {}},
      {"Base64 of no gzip", codec::base64Encode(codec::asBytes("plain")), Ask::NotAsked, false, {"99998/2/0"}, {}},
      {"map without age", cloudOf(noAge), Ask::NotAsked, false, {"99998/2/0"}, {}},
      {"not JSON", notJson, Ask::NotAsked, false, {}, {}},
      {"values not texts", notTexts, Ask::NotAsked, false, {}, {}},
      {"another version refused", cloudOf(otherVersion), Ask::NotAsked, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileRecord::resetForTests();
    installSeams();
    auto sdk = FakeSdkBridge::install();
    sdk->files["record_proj38"] = R"({"__age__":"5","__version__":"2","__files__":"","coins":"10"})";
    ASSERT_TRUE(initRecord());
    runSeconds(3.05f);
    // Starting with nothing to write means that a set flag further down can only come from the
    // cloud copy.
    ASSERT_FALSE(FileRecord::bNeedFlush);

    int asked = 0;
    // The hook answers before it returns, so receiveCloudRecord has finished when the checks below
    // run.
    FileRecord::askCloudChoice = [&](const CloudChoiceRequest& req, std::function<void(CloudChoice)> answer) {
      ++asked;
      EXPECT_EQ(req.title, "云存档冲突");
      EXPECT_EQ(req.text, "云存档与本地存档冲突!请谨慎选择使用哪一个存档!\n注意:同一个账号只会存在一个云存档!");
      EXPECT_EQ(req.yesText, "使用云存档");
      EXPECT_EQ(req.noText, "使用本地存档");
      switch (c.ask) {
        case Ask::Yes: answer(CloudChoice::Yes); break;
        case Ask::No: answer(CloudChoice::No); break;
        case Ask::Closed: answer(CloudChoice::Closed); break;
        // Only the first answer counts: the cloud copy stays adopted, and the later No and Closed
        // neither revert it nor add a tip.
        case Ask::AnswerTwice:
          answer(CloudChoice::Yes);
          answer(CloudChoice::No);
          answer(CloudChoice::Closed);
          break;
        case Ask::NotAsked: break;
      }
    };
    int called = 0;
    FileRecord::receiveCloudRecord(c.cloud, [&] { ++called; });
    // The completion callback runs exactly once on every path, whether the copy was ignored,
    // refused, kept out or adopted.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(asked, c.ask == Ask::NotAsked ? 0 : 1);
    EXPECT_EQ(FileRecord::getData("coins"), c.adopted ? "99" : "10");
    EXPECT_EQ(statis, c.statis);
    EXPECT_EQ(tips, c.tips);
    // An adopted copy is written at the next tick, so the file matches the choice.
    EXPECT_EQ(FileRecord::bNeedFlush, c.adopted);
    runSeconds(3.05f);
    // Reading the file after another tick shows the outcome in storage too: 99 after adoption,
    // still 10 otherwise.
    EXPECT_EQ(fileJson(sdk->files["record_proj38"])["coins"], c.adopted ? "99" : "10");
  }
}

TEST_F(SaveRecord, CloudChoiceThatAnswersLaterCallsBackOnceThen) {
  auto sdk = FakeSdkBridge::install();
  ASSERT_TRUE(initRecord());
  std::function<void(CloudChoice)> pending;
  FileRecord::askCloudChoice = [&](const CloudChoiceRequest&, std::function<void(CloudChoice)> answer) {
    // Stores the answer function and returns, like a dialog that stays open.
    pending = std::move(answer);
  };
  FileRecord::Record cloud{{"__age__", "3"}, {"__version__", "2"}, {"__files__", ""}};
  int called = 0;
  FileRecord::receiveCloudRecord(cloudOf(cloud), [&] { ++called; });
  // The caller is not told anything while the question is open.
  EXPECT_EQ(called, 0);
  ASSERT_TRUE(pending);
  // Closed comes first and settles it in favour of the local record. The Yes after it is ignored,
  // so the age stays 0 and does not become 3, and the callback is not run again.
  pending(CloudChoice::Closed);
  pending(CloudChoice::Yes);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(FileRecord::getData("__age__"), "0");
}

TEST_F(SaveRecord, CloudSendOfAPlainCopyWhenCompressionIsOff) {
  auto sdk = FakeSdkBridge::install();
  ASSERT_TRUE(initRecord());
  FileRecord::compressCloudEnable = false;
  // Sends right away from the record in memory, with no need for a change or a tick.
  FileRecord::sendCloudRecord();
  auto sent = sdk->requestsOf(SdkCmd::kSetUserCloudStorage);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["data"]["data"], FileRecord::encodeData(*FileRecord::record));

  FileRecord::Record cloud{{"__age__", "3"}, {"__version__", "2"}, {"__files__", ""}, {"coins", "1"}};
  FileRecord::askCloudChoice = [](const CloudChoiceRequest&, std::function<void(CloudChoice)> answer) {
    answer(CloudChoice::Yes);
  };
  // The same switch governs receiving: with compression off the text is read as plain JSON, so no
  // Base64 or gzip is expected. Age 3 against the local 0 leads to the question, and Yes adopts
  // the coins.
  FileRecord::receiveCloudRecord(FileRecord::encodeData(cloud), [] {});
  EXPECT_EQ(FileRecord::getData("coins"), "1");
}
