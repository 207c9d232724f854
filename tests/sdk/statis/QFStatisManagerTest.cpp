/*
 * Drives the statistics manager and its stored queue against a loopback server. The handler for
 * /bulkstat runs on a server thread, appends each unscrambled batch to a list and answers with a
 * status the test can change; both sides share that state under one mutex. Tests that need a live
 * manager call started() first, so batch 0 is the start record's upload and the queue is empty.
 * They then post records, trigger uploads and run frames until the server and the storage agree.
 * Time is pinned to a fixed instant in UTC, which makes timestamps and durations exact.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/LocalTime.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/statis/QFStatisManager.h"
#include "sdk/statis/QFStatisStorage.h"
#include "sdk/tools/QFHttp.h"
#include "sdk/tools/QFStorage.h"
#include "tests/sdk/base/SdkConfigFixture.h"

using namespace QFSDK::Statis;
using platform::Json;
using platform::LogLevel;
using testing_support::runFramesUntil;

namespace {

constexpr int64_t kT0 = 1'767'225'600'000;  // 2026-01-01 00:00 UTC

class SdkStatistics : public sdk_test::SdkConfigTest {
 protected:
  void SetUp() override {
    SdkConfigTest::SetUp();
    // With a zero offset the local time text in a record equals the UTC date of kT0, as the
    // "2026-01-01 00:00:00" check relies on.
    platform::LocalTime::setUtcOffsetForTests(0);
    platform::LocalTime::setNowForTests(kT0);
    server.post("/bulkstat", [this](const httplib::Request& req, httplib::Response& res) {
      // Scrambling is its own inverse for a body of the same length.
      Json batch = platform::codec::parseJson(QFSDK::Tools::QFHttp::scramble(req.body));
      std::lock_guard lock(m);
      batches.push_back(batch);
      // Read under the same lock the tests take to change it, so a switch to 500 applies to the
      // next request that gets here.
      res.status = uploadStatus;
    });
  }
  void TearDown() override {
    // The list belongs to this derived class and is destroyed before the inherited server, so a
    // handler still running then would write to a dead vector.
    server.stop();  // its handler fills `batches`
    SdkConfigTest::TearDown();
  }
  // Returns a copy in order of arrival, so callers can sort and compare it without holding the
  // lock.
  std::vector<size_t> batchSizes() {
    std::lock_guard lock(m);
    std::vector<size_t> out;
    for (auto& b : batches) out.push_back(b.size());
    return out;
  }
  size_t batchCount() {
    std::lock_guard lock(m);
    return batches.size();
  }
  // The stored queue as the next start reads it.
  Json stored() {
    // The "[]" default turns a missing or empty key into an empty array, so stored().empty() also
    // works before anything was saved.
    std::string text = QFSDK::Tools::QFStorageManager::getStorage(QFStatisStorage::storageKey, "[]");
    return platform::codec::parseJson(text);
  }
  // Creates the manager (it posts its start record and uploads it), waits until that upload is
  // answered and fixes now at kT0 again: the fixed now follows the engine clock, and how many
  // frames the wait took depends on the machine.
  QFStatisManager& started() {
    install();
    QFStatisManager& s = QFStatisManager::Instance();
    // The batch count alone says that the request arrived, not that its answer was handled.
    // Waiting for the empty store as well keeps the start record from shifting the queue indexes
    // used later.
    EXPECT_TRUE(runFramesUntil([this] { return batchCount() == 1 && stored().empty(); }));
    platform::LocalTime::setNowForTests(kT0);
    return s;
  }
  // Record i carries "e" plus i as its first game item, which ends up at updata[3] and lets a test
  // check the order. A failed assertion leaves this helper, not the test that called it.
  void post(int n) {
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(QFStatisManager::postStatisTypeNameData({"commonEvent", "e" + std::to_string(i), "b", "c"}));
  }

  // Guarded by the inherited mutex m. After started(), index 0 is the start record's batch and the
  // test's own uploads begin at 1.
  std::vector<Json> batches;
  int uploadStatus = 200;
};

TEST_F(SdkStatistics, TwoHundredFiftyRecordsGoOutAsBatchesOfAHundredAHundredAndFifty) {
  QFStatisManager& s = started();
  post(250);
  EXPECT_EQ(QFStatisStorage::Instance().cacheNum(), 250u);
  // Each call takes up to 100 waiting records and does not wait for earlier uploads: 250 leaves
  // 150, then 50, then 0.
  s.tryUploadToServer();
  s.tryUploadToServer();
  s.tryUploadToServer();
  // Four batches are the start upload plus these three.
  ASSERT_TRUE(runFramesUntil([this] { return batchCount() == 4 && stored().empty(); }));
  auto sizes = batchSizes();  // the three run side by side and may arrive in any order
  // Sorting starts behind the first element because the start batch is known to have come first;
  // an arrival of 1, 100, 50, 100 becomes 1, 50, 100, 100.
  std::sort(sizes.begin() + 1, sizes.end());
  EXPECT_EQ(sizes, (std::vector<size_t>{1, 50, 100, 100}));
  EXPECT_EQ(stored(), Json::array());
  // The records of one batch are whole record objects.
  std::lock_guard lock(m);
  // Index 1 may be any of the three uploads, but they all hold commonEvent records, so the type id
  // does not depend on the arrival order.
  EXPECT_EQ(batches[1][0]["typeid"], "stat-test-7");
  EXPECT_EQ(batches[0][0]["typeid"], "stat-test-1");
}

TEST_F(SdkStatistics, ServerErrorPutsTheBatchBackAtTheEndOfTheQueue) {
  QFStatisManager& s = started();
  post(3);
  {
    std::lock_guard lock(m);
    uploadStatus = 500;
  }
  auto& storage = QFStatisStorage::Instance();
  s.tryUploadToServer();
  EXPECT_EQ(storage.cacheNum(), 0u);  // in flight: no other batch takes them
  EXPECT_EQ(stored().size(), 3u);     // but still stored, should the game stop now
  post(1);
  // The late record makes the waiting count 1, and the three returned by the failed upload make it
  // 4. Reaching 4 therefore means that the failure has been handled.
  ASSERT_TRUE(runFramesUntil([&] { return storage.cacheNum() == 4; }));
  EXPECT_TRUE(logs.contains("加密上报失败"));
  // The stored array holds records as JSON texts, so reading a field takes a second parse of the
  // element. Index 3 of updata is the first game item, behind three SDK items.
  Json queue = stored();
  ASSERT_EQ(queue.size(), 4u);
  // The late record is now first; the failed batch follows it in its own order.
  auto updataOf = [&](size_t i) { return platform::codec::parseJson(queue[i].get<std::string>())["updata"][3]; };
  EXPECT_EQ(updataOf(0), "e0");  // the record posted after the failure was also "e0"
  EXPECT_EQ(updataOf(1), "e0");
  EXPECT_EQ(updataOf(2), "e1");
  EXPECT_EQ(updataOf(3), "e2");
  {
    std::lock_guard lock(m);
    uploadStatus = 200;
  }
  // The returned records are ordinary waiting records again: one upload takes the four together
  // and its success clears the store.
  s.tryUploadToServer();
  ASSERT_TRUE(runFramesUntil([this] { return stored().empty(); }));
}

TEST_F(SdkStatistics, QueueIsCappedAndDropsTheOldestWaitingRecords) {
  install();
  auto& storage = QFStatisStorage::Instance();
  std::vector<std::string> items;
  // Items are numbered from 0, so with three too many the records 0, 1 and 2 must go and number 3
  // becomes the first.
  for (size_t i = 0; i < QFStatisStorage::kMaxRecords + 3; ++i) items.push_back("{\"n\":" + std::to_string(i) + "}");
  storage.saveItems(items);
  EXPECT_EQ(storage.storedNum(), QFStatisStorage::kMaxRecords);
  EXPECT_EQ(stored()[0], "{\"n\":3}");
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "dropped the 3 oldest records"));
}

TEST_F(SdkStatistics, UploadOffQueuesNothingButOldRecordsStillGoOut) {
  config["i_sdk_bulkstat_mode"] = 0;
  install();
  // Written before the manager is created, so that it finds these two records as left over from an
  // earlier run.
  QFSDK::Tools::QFStorageManager::setStorage(QFStatisStorage::storageKey, R"(["{\"a\":1}","{\"b\":2}"])");
  QFStatisManager& s = QFStatisManager::Instance();
  ASSERT_TRUE(runFramesUntil([this] { return batchCount() == 1; }));
  // A size of 2 also shows that no start record joined the old ones while the mode is 0.
  EXPECT_EQ(batchSizes(), std::vector<size_t>{2});
  // Posting still answers true with the mode off, so callers can't tell from the result that
  // nothing was queued.
  EXPECT_TRUE(QFStatisManager::postStatisTypeNameData({"commonEvent", "a", "b", "c"}));
  EXPECT_TRUE(logs.contains("QFStatisManager 未开启"));
  EXPECT_FALSE(s.timerRunning());
  // The old records' upload is answered; the new one was never queued.
  EXPECT_TRUE(runFramesUntil([] { return QFStatisStorage::Instance().storedNum() == 0; }));
}

TEST_F(SdkStatistics, RecordsPutTheSdkItemsAtTheirPositions) {
  config["i_sdk_bulkstat_mode"] = 1;
  QFStatisManager& s = started();
  (void)s;
  auto& storage = QFStatisStorage::Instance();
  // Reads the back of the queue, so it gives the newest record however many were stored before it.
  auto lastRecord = [&] {
    Json q = stored();
    return platform::codec::parseJson(q.back().get<std::string>());
  };
  std::string uuid = QFSDK::Tools::QFUserDevice::uuid();
  ASSERT_TRUE(QFStatisManager::postStatisTypeNameData({"levelStart", "stage1", "reason", "1"}));
  Json r = lastRecord();
  EXPECT_EQ(r["typeid"], "stat-test-8");
  // Indexes 0 to 2 are SDK items, 3 and 4 the level and reason, 5 to 7 SDK items again. The
  // surplus game item "1" follows at index 8.
  EXPECT_EQ(r["updata"], (Json::array({"2026-01-01 00:00:00", uuid, "", "stage1", "reason", "1.0", "1.0.0-test",
                                       "chn-test", "1"})));
  // The level stage1 is still open from the call above, and a second start of an open level is
  // refused.
  EXPECT_FALSE(QFStatisManager::postStatisTypeNameData({"levelStart", "stage1"}));
  EXPECT_TRUE(logs.contains("该关卡已经开始"));

  struct Case {
    int64_t openMs;
    const char* duration;
  } cases[] = {{999'000, "999"}, {1'200'000, "0"}};
  // Durations are whole seconds: 999,000 ms gives "999", while 1,200,000 ms is past the accepted
  // length and gives "0". Both rounds can use the level "lv" because completing it closes it.
  for (auto& c : cases) {
    platform::LocalTime::setNowForTests(kT0);
    ASSERT_TRUE(QFStatisManager::postStatisTypeNameData({"levelStart", "lv", "r"}));
    platform::LocalTime::setNowForTests(kT0 + c.openMs);
    ASSERT_TRUE(QFStatisManager::postStatisTypeNameData({"levelComplete", "lv", "1", "a", "b", "c", "d", "e", "f", "x"}));
    Json u = lastRecord()["updata"];
    // Nine game items after the name and seven SDK items make 16, with the duration at index 11.
    ASSERT_EQ(u.size(), 16u);
    EXPECT_EQ(u[11], c.duration);
    EXPECT_EQ(u[15], "x");  // extra items follow the last SDK position
  }
  EXPECT_FALSE(QFStatisManager::postStatisTypeNameData({"levelComplete", "never", "1", "", "", "", "", "", ""}));
  EXPECT_TRUE(logs.contains("该关卡并未开始"));
  size_t before = storage.storedNum();
  ASSERT_TRUE(QFStatisManager::postStatisTypeNameData({"levelStart", "lv2", "r"}));
  // Seven items follow the name where the call for "never" passed eight. The level is open, so it
  // is the count that gets the record refused, and the queue grows by the start record alone.
  EXPECT_FALSE(QFStatisManager::postStatisTypeNameData({"levelComplete", "lv2", "1", "", "", "", "", ""}));
  EXPECT_TRUE(logs.contains("GAME上传占位出错"));
  EXPECT_EQ(storage.storedNum(), before + 1);
  EXPECT_FALSE(QFStatisManager::postStatisTypeNameData({"noSuchName", "x"}));
  EXPECT_FALSE(QFStatisManager::postStatisTypeNameData({}));
}

TEST_F(SdkStatistics, PauseRecordsOnlineTimeAndKeepsOpenLevelsOpen) {
  started();
  platform::LocalTime::setNowForTests(kT0);
  ASSERT_TRUE(QFStatisManager::postStatisTypeNameData({"levelStart", "a", "r", "1"}));
  ASSERT_TRUE(QFStatisManager::postStatisTypeNameData({"levelStart", "b", "r"}));
  platform::LocalTime::setNowForTests(kT0 + 42'000);
  size_t queued = QFStatisStorage::Instance().storedNum();
  {
    std::lock_guard lock(m);
    uploadStatus = 500;  // keep the records in storage to read them
  }
  // The records are queued before the dispatch returns, so no frames are needed: one for online
  // time, then one for each of the two open levels.
  QFSDK::Event::QFSDKEventDispatcher::getInstance().dispatchEvent("/sdk/onGamePause");
  Json q = stored();
  ASSERT_EQ(q.size(), queued + 3);
  Json online = platform::codec::parseJson(q[queued].get<std::string>());
  EXPECT_EQ(online["typeid"], "stat-test-6");
  EXPECT_EQ(online["updata"][4], "42");
  for (size_t i = 1; i <= 2; ++i) {
    Json lc = platform::codec::parseJson(q[queued + i].get<std::string>())["updata"];
    EXPECT_EQ(lc[4], "pause");
    // Both levels were started at kT0 and now stands 42,000 ms later, hence 42 seconds.
    EXPECT_EQ(lc[11], "42");
  }
  EXPECT_EQ(platform::codec::parseJson(q[queued + 1].get<std::string>())["updata"][10], "1");  // a's guide flag
  // Still open: a second start of the same level is refused.
  EXPECT_FALSE(QFStatisManager::postStatisTypeNameData({"levelStart", "a"}));
  EXPECT_FALSE(QFStatisManager::Instance().isGameShow);
  QFSDK::Event::QFSDKEventDispatcher::getInstance().dispatchEvent("/sdk/onGameResume");
  EXPECT_TRUE(QFStatisManager::Instance().isGameShow);
}

TEST_F(SdkStatistics, SameRemoteConfigurationFailureIsReportedFiveTimes) {
  started();
  auto& s = QFStatisManager::Instance();
  size_t base = QFStatisStorage::Instance().storedNum();
  // Seven identical failures leave five records; the last two are dropped.
  for (int i = 0; i < 7; ++i) s.reportVexResultWithFailMsg(std::nullopt, "timeout");
  EXPECT_EQ(QFStatisStorage::Instance().storedNum(), base + 5);
  // A different message is counted on its own, so it is stored although "timeout" has used up its
  // five. With the success after it the total is base + 7.
  s.reportVexResultWithFailMsg(std::nullopt, "refused");
  s.reportVexResultWithFailMsg(std::string(200, 'v'), "");
  Json q = stored();
  ASSERT_EQ(q.size(), base + 7);
  Json ok = platform::codec::parseJson(q.back().get<std::string>())["updata"];
  EXPECT_EQ(ok[3], "vexRequest");
  EXPECT_EQ(ok[4], "success");
  // The reported value is cut to 120 characters, from 200 here.
  EXPECT_EQ(ok[8].get<std::string>().size(), 120u);
  EXPECT_EQ(platform::codec::parseJson(q[q.size() - 2].get<std::string>())["updata"][7], "refused");
}

}  // namespace
