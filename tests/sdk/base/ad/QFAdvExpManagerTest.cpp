/*
 * Checks the store of ad counters and the expressions that are evaluated over them. Keys have to
 * be registered with updateExpKeys, which also loads the saved record; after that, counting and
 * reading work for those keys alone. The first letter of a key sets the period its count belongs
 * to, and a count from an earlier period reads as 0. Counts live in memory and reach storage on
 * every tenth counted event or on a game pause, but not twice within one frame. An expression is
 * turned from infix into prefix tokens, then computed, and is true when the result is positive.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "sdk/base/QFConstant.h"
#include "sdk/base/ad/QFAdvExpManager.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFStorage.h"
#include "tests/sdk/base/ad/AdFixture.h"

using platform::Json;
using platform::LogLevel;
using namespace sdk_test;
using ad::QFAdvExpManager;
using V = std::vector<std::string>;

namespace {

constexpr int64_t kSundayNoonUtcMs = 1717329600000;     // 2024-06-02
constexpr int64_t kMondayNoonUtcMs = 1717416000000;     // 2024-06-03
constexpr int64_t kNextSundayLateUtcMs = 1717974000000;  // 2024-06-09 23:00

// The counter store alone, under the test package configuration.
class SdkAdCounters : public SdkConfigTest {
 protected:
  // The time zone and the date are fixed before install, so that period stamps do not depend on
  // the machine or the day the tests run.
  void SetUp() override {
    SdkConfigTest::SetUp();
    platform::LocalTime::setUtcOffsetForTests(0);
    platform::LocalTime::setNowForTests(kWednesdayNoonUtcMs);
    install();
  }
  // Everything in memory is gone; the stored files stay.
  void newProcess() {
    platform::resetAllForTests();
    platform::Time::useFixedStep();
    platform::Application::setPersistentDataPath(dataDir.string());
    platform::LocalTime::setUtcOffsetForTests(0);
    platform::LocalTime::setNowForTests(kWednesdayNoonUtcMs);
    QFSDK::Tools::QFLog::setDebug(true);
    install();
  }
  static void count(const std::string& key, int times = 1) {
    for (int i = 0; i < times; ++i) QFAdvExpManager::updateExpValue(key);
  }
  static double value(const std::string& key) { return QFAdvExpManager::Instance().getStoreValue(key); }
  // Reads the record through the storage manager and not the store's memory, so comparing it with
  // value() shows which counts are not saved yet. A missing record or key gives 0.
  static int storedValue(const std::string& key) {
    Json record = platform::codec::parseJson(
        QFSDK::Tools::QFStorageManager::getStorage(QFAdvExpManager::Instance().recordKey(), "{}"));
    return record.contains(key) ? record[key]["exp_value"].get<int>() : 0;
  }
};

TEST_F(SdkAdCounters, RecordIsSavedOnEveryTenthCountedEventAndReadByTheNextProcess) {
  QFAdvExpManager::updateExpKeys({"dtid1.sc"});
  EXPECT_EQ(QFAdvExpManager::Instance().recordKey(), "QFAdvExpManager_record_stat-test");
  count("dtid1.sc", 10);
  count("dtid9.sc", 5);  // not a key: not counted, and no step towards the save
  EXPECT_EQ(storedValue("dtid1.sc"), 10);
  // Nine more events make 19 counted ones. The five for the unregistered key would have brought
  // the save forward if they had been included.
  count("dtid1.sc", 9);
  EXPECT_EQ(value("dtid1.sc"), 19);
  EXPECT_EQ(storedValue("dtid1.sc"), 10);

  newProcess();
  QFAdvExpManager::updateExpKeys({"dtid1.sc"});
  EXPECT_EQ(value("dtid1.sc"), 10);  // the nine since the save were lost
  // The steps towards a save start again at zero in a new process, so nine events do not save and
  // the tenth does, at 10 + 10 = 20.
  count("dtid1.sc", 9);
  EXPECT_EQ(storedValue("dtid1.sc"), 10);
  count("dtid1.sc");
  EXPECT_EQ(storedValue("dtid1.sc"), 20);
  Json entry = platform::codec::parseJson(
      QFSDK::Tools::QFStorageManager::getStorage(QFAdvExpManager::Instance().recordKey(), "{}"))["dtid1.sc"];
  EXPECT_EQ(platform::codec::dumpJson(entry), R"({"exp_name":"dtid1.sc","exp_value":20,"exp_time":"20240605"})");
}

TEST_F(SdkAdCounters, TheRecordIsWrittenAtMostOnceAFrame) {
  QFAdvExpManager::updateExpKeys({"dtid1.sc"});
  // The save due at 10 is written at once. The one due at 20 has to wait because this frame has
  // already written, and when it runs it takes the count as it is then, 25.
  count("dtid1.sc", 25);  // two saves fall due within one frame
  EXPECT_EQ(storedValue("dtid1.sc"), 10);
  runFrames(1);  // the second one is written at the start of the next frame, with all counts
  EXPECT_EQ(storedValue("dtid1.sc"), 25);
  // These events reach 30 and make a save due, but the frame has just written the delayed one, so
  // it is put off again.
  count("dtid1.sc", 5);  // due again in the frame that wrote
  EXPECT_EQ(storedValue("dtid1.sc"), 25);
  runFrames(1);
  EXPECT_EQ(storedValue("dtid1.sc"), 30);
  // An idle frame with no write, which lets the save at 40 go out immediately.
  runFrames(1);
  count("dtid1.sc", 10);  // a frame without a write saves at once
  EXPECT_EQ(storedValue("dtid1.sc"), 40);
}

TEST_F(SdkAdCounters, GamePauseSavesTheRecord) {
  QFAdvExpManager::updateExpKeys({"mtid1.cc"});
  count("mtid1.cc", 3);
  EXPECT_EQ(storedValue("mtid1.cc"), 0);
  // Three events are far from the tenth. The pause saves them within the dispatch itself, since
  // the app may not get another chance.
  QFSDK::Event::QFSDKEventDispatcher::getInstance().dispatchEvent(QFSDK::Base::QFConstant::QFCmd::CMD_SDK_ON_GAME_PAUSE);
  EXPECT_EQ(storedValue("mtid1.cc"), 3);
}

TEST_F(SdkAdCounters, PeriodStampsRollCountsOverAndWeeksStartOnMonday) {
  platform::LocalTime::setNowForTests(kSundayNoonUtcMs);
  QFAdvExpManager::updateExpKeys({"wtid1.sc", "dtid1.sc", "ttid1.sc", "mtid1.sc", "ytid1.sc"});
  // The stamp of a week is the date of its Monday, so Sunday 2 June belongs to the week stamped 27
  // May.
  EXPECT_EQ(QFAdvExpManager::getKeyTimeString("wtid1.sc"), "20240527");
  EXPECT_EQ(QFAdvExpManager::getKeyTimeString("mtid1.sc"), "202406");
  EXPECT_EQ(QFAdvExpManager::getKeyTimeString("ytid1.sc"), "2024");
  EXPECT_EQ(QFAdvExpManager::getKeyTimeString("ttid1.sc"), "20240602");
  for (auto k : {"wtid1.sc", "dtid1.sc", "ttid1.sc", "mtid1.sc", "ytid1.sc"}) count(k);

  platform::LocalTime::setNowForTests(kMondayNoonUtcMs);
  // Reading is enough to notice the new period; no count is needed first. The month and year
  // counts go on because 2 and 3 June share both stamps.
  EXPECT_EQ(value("wtid1.sc"), 0);  // Sunday belonged to the week before
  EXPECT_EQ(value("dtid1.sc"), 0);
  EXPECT_EQ(value("ttid1.sc"), 0);
  EXPECT_EQ(value("mtid1.sc"), 1);
  EXPECT_EQ(value("ytid1.sc"), 1);
  count("wtid1.sc");  // a new period starts at 1
  platform::LocalTime::setNowForTests(kNextSundayLateUtcMs);
  EXPECT_EQ(value("wtid1.sc"), 1);  // still the week that began on Monday
}

TEST_F(SdkAdCounters, StaleEntriesAreDroppedOnLoadAndAnUnreadableRecordReadsEmpty) {
  const std::string key = "QFAdvExpManager_record_stat-test";
  // The clock stands at 5 June. The first entry carries that day and is kept, while the second is
  // from the day before and is dropped when the keys are registered.
  QFSDK::Tools::QFStorageManager::setStorage(
      key, R"({"dtid1.sc":{"exp_name":"dtid1.sc","exp_value":4,"exp_time":"20240605"},)"
           R"("dtid2.sc":{"exp_name":"dtid2.sc","exp_value":7,"exp_time":"20240604"}})");
  QFAdvExpManager::updateExpKeys({"dtid1.sc", "dtid2.sc"});
  EXPECT_EQ(QFAdvExpManager::Instance().expValueCache().size(), 1u);
  EXPECT_EQ(value("dtid1.sc"), 4);

  // Four ways to be unreadable: no JSON at all, JSON that is not an object, a count that is text,
  // and an entry that is not an object. Each must leave the store empty and usable.
  for (const char* broken : {"not json", "[1]", R"({"dtid1.sc":{"exp_value":"many"}})", R"({"dtid1.sc":3})"}) {
    newProcess();
    // The text has to be stored before updateExpKeys, because that call loads the record. The log
    // is cleared so that a warning from an earlier round cannot satisfy the check.
    QFSDK::Tools::QFStorageManager::setStorage(key, broken);
    logs.clear();
    QFAdvExpManager::updateExpKeys({"dtid1.sc"});
    EXPECT_TRUE(QFAdvExpManager::Instance().expValueCache().empty()) << broken;
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "unreadable counter record")) << broken;
    EXPECT_EQ(QFSDK::Tools::QFStorageManager::getStorage(key, ""), broken);  // kept until the next save
  }
}

// Counters raised by requests, through the ad manager's keys.
class SdkAdCountersOfRequests : public AdTest {};

TEST_F(SdkAdCountersOfRequests, KeysCoverEveryTypeAndTemplateAndAShowRaisesEveryPeriod) {
  startWith({{"templates", {{"t1", videoTemplate({"v1"})}, {"t2", interTemplate({"i1"})}}},
             {"advSlots", {{"video", slot({"t1"})}}}});
  const auto& keys = QFAdvExpManager::Instance().availableExpKeyArray();
  EXPECT_EQ(ad::QFAdvManager::systemExpKeyArray().size(), 275u);
  // Five periods times five counters make 25 keys for a template or an ad type. The 275 system
  // keys therefore cover 11 types and come first, followed by 25 for each of the two templates.
  EXPECT_EQ(keys.size(), 275u + 2 * 25u);
  EXPECT_EQ(keys.front(), "tatypeall.rc");
  EXPECT_EQ(keys[274], "yatypeicon.mcc");
  EXPECT_EQ(keys[275], "ttidt1.rc");
  EXPECT_EQ(keys.back(), "ytidt2.mcc");

  request("video");
  object("v1")->show();
  for (std::string p : {"t", "d", "w", "m", "y"}) {
    // One request and one show raise the template's keys in all five periods, and the same event
    // is counted for the ad type as well. The other type stays at 0.
    EXPECT_EQ(QFAdvExpManager::Instance().getStoreValue(p + "tidt1.sc"), 1) << p;
    EXPECT_EQ(QFAdvExpManager::Instance().getStoreValue(p + "atypevideo.sc"), 1) << p;
    EXPECT_EQ(QFAdvExpManager::Instance().getStoreValue(p + "tidt1.rc"), 1) << p;
    EXPECT_EQ(QFAdvExpManager::Instance().getStoreValue(p + "atypeinter.sc"), 0) << p;
  }
}

TEST_F(SdkAdCountersOfRequests, RemovedTemplatesKeyIsNoLongerCountedOrReadable) {
  startWith({{"templates", {{"t1", videoTemplate({"v1"})}, {"t2", interTemplate({"i1"})}}},
             {"advSlots", {{"video", slot({"t1"})}}}});
  // One call raises a key of the template and a key of its type, so the effect of removing the
  // template can be told apart.
  ad::QFAdvManager::updateExp("t2", ad::QFAdvEnum::AdvType::inter, ad::QFAdvEnum::CountExp::cc);
  EXPECT_TRUE(QFAdvExpManager::calcExp("dtidt2.cc > 0"));
  replaceShowList({{"templates", {{"t1", videoTemplate({"v1"})}}}, {"advSlots", {{"video", slot({"t1"})}}}});
  ad::QFAdvManager::updateExp("t2", ad::QFAdvEnum::AdvType::inter, ad::QFAdvEnum::CountExp::cc);
  // The old count stays in memory at 1 but no longer grows, while the type's count goes on to 2.
  EXPECT_EQ(QFAdvExpManager::Instance().expValueCache().at("dtidt2.cc").exp_value, 1);
  EXPECT_EQ(QFAdvExpManager::Instance().expValueCache().at("datypeinter.cc").exp_value, 2);
  // Any count would satisfy ">= 0", so a false result can only mean that the key itself is no
  // longer accepted.
  EXPECT_FALSE(QFAdvExpManager::calcExp("dtidt2.cc >= 0"));
}

// Expressions over counters set by counting.
class SdkAdExpressions : public SdkAdCounters {
 protected:
  void SetUp() override {
    SdkAdCounters::SetUp();
    QFAdvExpManager::updateExpKeys({"dtid7.sc", "dtid7.fc", "dtid7.cc", "datypevideo.sc"});
  }
  // Joins the tokens with single spaces so that a case can be compared as one string. Malformed
  // input gives no tokens and therefore an empty string.
  static std::string prefix(const std::string& exp) {
    std::string out;
    for (auto& t : QFAdvExpManager::trimCalcExp(exp)) out += (out.empty() ? "" : " ") + t;
    return out;
  }
};

TEST_F(SdkAdExpressions, InfixBecomesPrefixWithLeftAssociation) {
  struct Case {
    const char* exp;
    const char* prefix;
  };
  // "a||b&&c==d" groups as (a || b) && (c == d): the two logical operators rank equally and go
  // from left to right, unlike in C++. A single "=" is no operator and stays part of its token,
  // and an unmatched parenthesis empties the result.
  const Case cases[] = {
      {"dtid7.sc < datypevideo.sc && dtid7.fc <= dtid7.cc", "&& < dtid7.sc datypevideo.sc <= dtid7.fc dtid7.cc"},
      {"( dtid7.sc + dtid7.fc ) * dtid7.cc >= datypevideo.sc", ">= * + dtid7.sc dtid7.fc dtid7.cc datypevideo.sc"},
      {"dtid7.sc - dtid7.cc - dtid7.cc", "- - dtid7.sc dtid7.cc dtid7.cc"},
      {"a*b+c", "+ * a b c"},
      {"a+b*c", "+ a * b c"},
      {"a||b&&c==d", "&& || a b == c d"},
      {"a\t!=\r\nb", "!= a b"},
      {"a=b", "a=b"},
      {"dtid7.sc)", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(prefix(c.exp), c.prefix) << c.exp;
}

TEST_F(SdkAdExpressions, EvaluationOverCounts) {
  count("dtid7.sc", 5);
  count("dtid7.cc", 1);
  count("datypevideo.sc", 6);
  struct Case {
    const char* exp;
    bool result;
  };
  // The counts are 5, 0, 1 and 6 in the order sc, fc, cc and video. So 5 - 1 - 1 = 3 is true, (5 +
  // 0) * 1 >= 6 is false, and 1 - 5 = -4 is false because a result must be above zero and not
  // merely nonzero. An empty expression sets no condition and passes, but one made of blanks is
  // malformed.
  const Case cases[] = {
      {"dtid7.sc - dtid7.cc - dtid7.cc", true},  // 3
      {"dtid7.sc < datypevideo.sc && dtid7.fc <= dtid7.cc", true},
      {"( dtid7.sc + dtid7.fc ) * dtid7.cc >= datypevideo.sc", false},
      {"dtid7.cc - dtid7.sc", false},
      {"dtid7.sc / dtid7.fc > 1000", true},  // 5 / 0 is infinite
      {"dtid7.sc == 5 || dtid7.nope", false},  // an operand that is no key fails the whole
      {"", true},
      {"   ", false},
      {"- dtid7.sc", false},
      {"1.5.2 < 3", false},
  };
  for (const auto& c : cases) EXPECT_EQ(QFAdvExpManager::calcExp(c.exp), c.result) << c.exp;
  EXPECT_TRUE(logs.contains("calcExp：dtid7.sc - dtid7.cc - dtid7.cc"));
  EXPECT_TRUE(logs.contains("calcExpResults expArray:-,-,dtid7.sc,dtid7.cc,dtid7.cc"));
  EXPECT_TRUE(logs.contains("calcExpResults：3"));
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "calcExpResults exp规则错误：operator - needs two values"));
}

TEST_F(SdkAdExpressions, NumberTokensStandForTheirValue) {
  count("dtid7.sc", 2);
  EXPECT_TRUE(QFAdvExpManager::calcExp("dtid7.sc < 3"));
  // The third event brings the count level with the number, which makes "< 3" false. Numbers may
  // have a fraction, so 3 >= 2.5 holds.
  count("dtid7.sc");
  EXPECT_FALSE(QFAdvExpManager::calcExp("dtid7.sc < 3"));
  EXPECT_TRUE(QFAdvExpManager::calcExp("dtid7.sc >= 2.5"));
}

TEST_F(SdkAdExpressions, ParenthesesNestedDeeperThan64AreMalformed) {
  count("dtid7.sc");
  // Wraps the key in the given number of parentheses. The count is 1, so the comparison itself is
  // true and a false result can come from the depth alone.
  auto nested = [](int depth) { return std::string(depth, '(') + "dtid7.sc" + std::string(depth, ')') + ">0"; };
  EXPECT_TRUE(QFAdvExpManager::calcExp(nested(64)));
  EXPECT_FALSE(QFAdvExpManager::calcExp(nested(65)));
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "calcExpResults exp规则错误：parentheses nested deeper than 64"));
  // A very long run of closing parentheses must also end in a plain false, with no opening one to
  // match.
  EXPECT_FALSE(QFAdvExpManager::calcExp(std::string(100000, ')')));
}

}  // namespace
