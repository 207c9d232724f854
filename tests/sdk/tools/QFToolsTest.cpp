/*
 * Checks the general helpers: ids, random numbers, tolerant JSON readers, time texts, digests,
 * files, and two queues that work in the background. The first groups are mainly tables of inputs
 * with expected results. The queue tests share atomics or a mutex with their handlers and poll
 * with a generous limit, as background threads do not follow the frames of the game clock.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/LocalTime.h"
#include "sdk/tools/QFAsyncQueue.h"
#include "sdk/tools/QFTools.h"
#include "tests/support/GameTest.h"

using namespace QFSDK::Tools;
using platform::Json;
using platform::LocalTime;

namespace {

using SdkTools = testing_support::GameTest;

TEST_F(SdkTools, UuidHasTheVersionAndVariantLayout) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string id = QFTools::generateUUID();
    ASSERT_EQ(id.size(), 36u) << id;
    for (int dash : {8, 13, 18, 23}) EXPECT_EQ(id[dash], '-') << id;
    // Index 14 is the version digit, 4 for random ids, and index 19 carries the variant bits 10,
    // which leaves 8, 9, a or b.
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    for (size_t p = 0; p < id.size(); ++p) {
      if (p != 8 && p != 13 && p != 18 && p != 23) {
        EXPECT_NE(std::string("0123456789abcdef").find(id[p]), std::string::npos) << id;
      }
    }
    seen.insert(id);
  }
  // Leaves room for a few repeats, yet catches a generator that keeps returning the same ids.
  EXPECT_GT(seen.size(), 190u);
}

TEST_F(SdkTools, RandomRangesKeepTheirBounds) {
  // With one argument the range is 1 to n inclusive. With two the upper bound is excluded, so
  // random(3, 7) gives 3 to 6, except that equal bounds return that bound.
  struct Case {
    const char* what;
    std::function<double()> draw;
    double lo, hi;  // inclusive bounds every draw must meet
    bool integral;
  } cases[] = {
      {"random()", [] { return QFTools::random(); }, 0, 1, false},
      {"random(6)", [] { return QFTools::random(6); }, 1, 6, true},
      {"random(1)", [] { return QFTools::random(1); }, 1, 1, true},
      {"random(3, 7)", [] { return QFTools::random(3, 7); }, 3, 6, true},
      {"random(-2, 1)", [] { return QFTools::random(-2, 1); }, -2, 0, true},
      {"random(5, 5)", [] { return QFTools::random(5, 5); }, 5, 5, true},
  };
  for (auto& c : cases) {
    std::set<double> values;
    for (int i = 0; i < 2000; ++i) {
      double v = c.draw();
      EXPECT_GE(v, c.lo) << c.what;
      EXPECT_LE(v, c.hi) << c.what;
      values.insert(v);
    }
    if (c.integral) {
      // Counting distinct values shows that none is left out: 3 to 6 needs 6 - 3 + 1 = 4 of them.
      // With 2000 draws over at most six values, a miss by chance is practically impossible.
      EXPECT_EQ(values.size(), static_cast<size_t>(c.hi - c.lo + 1)) << c.what << ": every value is reachable";
    }
  }
}

TEST_F(SdkTools, JsonReadersTellIntegersLongsDoublesAndTextsApart) {
  Json j = Json::parse(R"({"i":30,"d":30.9,"neg":-30.9,"s":"30","sb":"  30 ","sx":"30a","sp":"+7",
    "half":"30.5","b":true,"long":4294967296,"big":1e12,"abc":"  abc  ","five":5,"n":null,"arr":[1]})");
  // No entry holds this value, so seeing it means that the reader fell back to its default.
  const int def = -99;
  // The int reader takes numbers and cuts towards zero, so -30.9 gives -30, but refuses texts and
  // values beyond int. The parsing reader takes integers and whole-number texts with outer spaces
  // or a plus sign, but not 30.9. The double reader refuses texts and also the long integer
  // 4294967296, while 1e12, written as a double, passes.
  struct Case {
    const char* key;
    int intValue, parseInt;
    double doubleValue;
  } cases[] = {
      {"i", 30, 30, 30.0},         {"d", 30, def, 30.9},       {"neg", -30, def, -30.9},
      {"s", def, 30, def},         {"sb", def, 30, def},       {"sx", def, def, def},
      {"sp", def, 7, def},         {"half", def, def, def},    {"b", def, def, def},
      {"long", def, def, def},     {"big", def, def, 1e12},    {"n", def, def, def},
      {"arr", def, def, def},      {"missing", def, def, def},
  };
  for (auto& c : cases) {
    EXPECT_EQ(QFTools::getIntValue(j, c.key, def), c.intValue) << c.key;
    EXPECT_EQ(QFTools::getParseIntValue(j, c.key, def), c.parseInt) << c.key;
    EXPECT_DOUBLE_EQ(QFTools::getDoubleValue(j, c.key, def), c.doubleValue) << c.key;
  }
  // Texts come back trimmed. A number is not converted to text but gives no value, or the default
  // if one was passed.
  EXPECT_EQ(QFTools::getStringValue(j, "abc"), "abc");
  EXPECT_EQ(QFTools::getStringValue(j, "five"), std::nullopt);
  EXPECT_EQ(QFTools::getStringValue(j, "five", "d"), "d");
  EXPECT_TRUE(QFTools::getBoolValue(j, "b", false));
  EXPECT_TRUE(QFTools::getBoolValue(j, "i", true)) << "a number is no boolean";
  EXPECT_EQ(QFTools::GetJsonData(j, "arr"), Json::array({1}));
  // Lookup works on objects only: an array with the key "0" gives null, as does a null source, so
  // calls can be chained without checks.
  EXPECT_TRUE(QFTools::GetJsonData(Json::array({1}), "0").is_null());
  EXPECT_TRUE(QFTools::GetJsonData(nullptr, "i").is_null());
  EXPECT_EQ(QFTools::getIntValue(nullptr, "i", 4), 4);
}

TEST_F(SdkTools, TimeTextsAndStampsCountFromYearOneInLocalTime) {
  // 2024-03-10 (a Sunday) 13:45:07.250 in a zone eight hours east of UTC.
  LocalTime::setUtcOffsetForTests(8 * 3600);
  LocalTime::setNowForTests(1710049507250LL);  // 05:45:07.250 UTC
  int64_t stamp = QFTools::GetTimeStamp();
  // The civil time is in seconds, so it is scaled to milliseconds before the 250 are added. It
  // uses 13:45:07, the local hour, not 05:45:07.
  EXPECT_EQ(stamp, (LocalTime::fromCivil(2024, 3, 10, 13, 45, 7)) * 1000 + 250);
  // About 2023 years in milliseconds are 6.38e13; a count from 1970 would be near 1.7e12 and fail
  // here.
  EXPECT_GT(stamp, 6.3e13);
  EXPECT_LT(stamp, 6.5e13);
  EXPECT_EQ(QFTools::GetTime("yyyy-MM-dd HH:mm:ss"), "2024-03-10 13:45:07");
  EXPECT_EQ(QFTools::GetTime("yyyyMMdd"), "20240310");
  EXPECT_EQ(QFTools::GetTime("yyyyMM"), "202403");
  EXPECT_EQ(QFTools::GetTime("yyyy"), "2024");
  EXPECT_EQ(QFTools::GetTime("yyyy/MM/dd-HH:mm:ss:SSS"), "2024/03/10-13:45:07:250");

  const int64_t day = 86'400'000;
  int64_t sunday = stamp;
  int64_t monday = sunday + day;
  // Sunday is the last day of its week, so 10 March goes back six days to the 4th. The time of day
  // is kept.
  EXPECT_EQ(QFTools::formatTime(QFTools::GetMondayDate(sunday), "yyyy-MM-dd HH:mm:ss"), "2024-03-04 13:45:07");
  EXPECT_EQ(QFTools::GetMondayDate(monday), monday);
  // Four days after that Sunday is Thursday the 14th, whose Monday is the 11th.
  EXPECT_EQ(QFTools::formatTime(QFTools::GetMondayDate(sunday + 4 * day), "yyyyMMdd"), "20240311");

  runSeconds(1.0f);
  // The time set for the test moves on with the game clock; the tolerance of 20 ms covers the
  // frame steps.
  EXPECT_NEAR(static_cast<double>(QFTools::GetTimeStamp() - stamp), 1000, 20);
}

TEST_F(SdkTools, DigestsBase64AndFiles) {
  EXPECT_EQ(QFTools::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(QFTools::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The two characters are six UTF-8 bytes, which encode to eight characters without padding.
  EXPECT_EQ(QFTools::Base64Encode("你好"), "5L2g5aW9");
  EXPECT_EQ(QFTools::Base64Decode("5L2g5aW9"), "你好");
  EXPECT_EQ(QFTools::Base64Decode("*not base64*"), std::nullopt);

  std::string path = QFTools::getCacheQFSDKPath("k1");
  EXPECT_EQ(path, dataDir.string() + "/qfsdk/k1");
  EXPECT_EQ(QFTools::getCacheGamePath("a/b"), dataDir.string() + "/game/a/b");
  // A missing file gives no value, which differs from the empty text of an empty file.
  EXPECT_EQ(QFTools::ReadAllText(path), std::nullopt);
  EXPECT_TRUE(QFTools::WriteAllText(path, "v"));
  EXPECT_EQ(QFTools::ReadAllText(path), "v");
  QFTools::DeleteFile(path);
  QFTools::DeleteFile(path);  // missing: no error
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SdkTools, AsyncQueueRunsEveryHandlerWithBoundedParallelism) {
  QFAsyncQueue queue(2);
  std::atomic<int> running{0}, peak{0}, done{0};
  for (int i = 0; i < 8; ++i) {
    queue.addAsyncTask([&] {
      int now = ++running;
      int p = peak.load();
      // Raises the peak to this task's count. A failed exchange reloads p with the current peak,
      // so the loop ends once another thread has stored an equal or higher value.
      while (now > p && !peak.compare_exchange_weak(p, now)) {
      }
      // Keeps the tasks alive long enough to overlap, otherwise a broken limit might go unnoticed.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      --running;
      ++done;
    });
  }
  // Generous bounds: a loaded machine may leave the workers waiting for seconds.
  for (int i = 0; i < 5000 && done < 8; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(done, 8);
  EXPECT_LE(peak, 2);
  // A handler counts itself as done before it has returned to the queue, so the queue may still
  // report work for a moment after the eighth.
  for (int i = 0; i < 5000 && queue.IsWorkingNum() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(SdkTools, WorkQueueRaisesUserWorkForEachItemButSkipsDefaultValues) {
  QFWorkQueue<int> queue;
  // Sequential work makes the order of the items predictable, which the exact comparison at the
  // end needs.
  queue.WorkSequential = true;
  std::mutex m;
  std::vector<int> seen;
  queue.addUserWork([&](QFWorkQueue<int>*, const QFWorkQueue<int>::QFEnqueueEventArgs& a) {
    std::lock_guard lock(m);
    seen.push_back(a.Item);
  });
  // Zero is the default value of int and is skipped, so four items cause three calls.
  for (int v : {3, 0, 5, 7}) queue.EnqueueItem(v);
  for (int i = 0; i < 5000; ++i) {
    {
      // The lock is released before the sleep below, so the handler can append in the meantime.
      std::lock_guard lock(m);
      if (seen.size() == 3) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::lock_guard lock(m);
  EXPECT_EQ(seen, (std::vector<int>{3, 5, 7}));
}

}  // namespace
