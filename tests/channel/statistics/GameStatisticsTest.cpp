/*
 * Checks how game events become lists of texts for the SDK, sent one list at a time as the data of
 * a "/c/postBulkstat" request and read back from a fake bridge. A list starts with the event's
 * name and its arguments, then the guiding flag where the event has one, then extra texts. The
 * sender also counts equal lists in memory and can be switched off as a whole. Events meant to go
 * out once are remembered by id in the save record, so init() has to read that record before they
 * are used.
 */
#include "channel/statistics/GameStatistics.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/bridge/SdkBridge.h"
#include "framework/data/FileRecord.h"
#include "tests/support/FakeSdkBridge.h"
#include "tests/support/GameTest.h"

namespace {

using Texts = std::vector<std::string>;

class GameStatisticsTest : public testing_support::GameTest {
 protected:
  // The fake goes in before SdkBridge::init() so that the bridge starts on it. The requests are
  // cleared last, so whatever the set-up sent does not count in a test.
  void SetUp() override {
    GameTest::SetUp();
    sdk = testing_support::FakeSdkBridge::install();
    SdkBridge::init();
    FileRecord::init(nullptr);
    sdk->requests.clear();
  }

  // The texts of every "/c/postBulkstat" sent so far.
  std::vector<Texts> sent() const {
    std::vector<Texts> out;
    // Reading the data as a list of strings throws if an entry is a number or a bool, so this also
    // checks that amounts and flags are sent as texts.
    for (const auto& envelope : sdk->requestsOf("/c/postBulkstat")) out.push_back(envelope["data"].get<Texts>());
    return out;
  }

  std::shared_ptr<testing_support::FakeSdkBridge> sdk;
};

// The rows pin positions as well as values. In "coinChange" the third entry is 1 for a gain and 0
// for a loss, while the amount itself has no sign; a bought count of -3 is likewise sent as "3".
// An empty item id keeps its place, so later entries do not shift.
TEST_F(GameStatisticsTest, EveryEventListHasItsLayout) {
  struct Case {
    std::function<void()> send;
    Texts list;
  } cases[] = {
      // The start-up stages.
      {[] { GameStatistics::statisOnStageStart("100", "0"); }, {"levelStart", "100", "0", "0"}},
      {[] { GameStatistics::statisOnStageEnd("100", false, "0"); },
       {"levelComplete", "100", "0", "0", "0", "0", "0", "0", "0", "0"}},
      {[] { GameStatistics::statisOnStageEnd("7", true, "2"); },
       {"levelComplete", "7", "1", "2", "0", "0", "0", "0", "0", "0"}},
      {[] { GameStatistics::statisOnAddItemAmount("2", 50, "3"); }, {"coinChange", "2", "1", "50", "3", "0"}},
      {[] { GameStatistics::statisOnSubItemAmount("1", 5, "4"); }, {"coinChange", "1", "0", "5", "4", "0"}},
      {[] { GameStatistics::statisOnItemBought("s1", -3, "5"); }, {"itemBuy", "s1", "3", "5", "0"}},
      {[] { GameStatistics::statisOnItemBought("", 4, "5"); }, {"itemBuy", "", "4", "5", "0"}},
      {[] { GameStatistics::statisOnBuyAction("12", "2", "1"); }, {"buyAction", "12", "2", "1", "0"}},
      {[] { GameStatistics::statisCommonEvent("10072", "1", "0"); }, {"commonEvent", "10072", "1", "0", "0"}},
      {[] { GameStatistics::statisVideoPointEvent("v3", "2"); }, {"videoPointEvent", "v3", "2", "0"}},
      {[] { GameStatistics::statisOnStageStart("9", "0", {"x", "y"}); }, {"levelStart", "9", "0", "0", "x", "y"}},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so exactly one list per call can be demanded.
    sdk->requests.clear();
    c.send();
    auto lists = sent();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], c.list);
  }
  EXPECT_TRUE(logs.contains("---> send to sdk:levelStart-100-0-0"));
}

TEST_F(GameStatisticsTest, GuidingFlagIsTheLastEntryBeforeExtraTexts) {
  bool guiding = true;
  // The source is asked again for every event: switching the local variable to false further down
  // changes the next list without setting the source anew.
  GameStatistics::guidingSource = [&] { return guiding; };
  GameStatistics::statisOnStageEnd("100", false, "0");
  GameStatistics::statisCommonEvent("1", "0", "0", {"u"});
  guiding = false;
  GameStatistics::statisVideoPointEvent("v", "1");
  auto lists = sent();
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0].size(), 10u);
  EXPECT_EQ(lists[0].back(), "1");
  // The flag "1" stands before the extra text "u", so a reader of the list finds it at the same
  // index with or without extras.
  EXPECT_EQ(lists[1], (Texts{"commonEvent", "1", "0", "0", "1", "u"}));
  EXPECT_EQ(lists[2].back(), "0");
}

TEST_F(GameStatisticsTest, RepeatedEventsAreCountedAndDisabledOnesDropped) {
  GameStatistics::statisOnStageStart("101", "0");
  GameStatistics::statisOnStageStart("101", "0");
  GameStatistics::statisCommonEvent("10001", "0", "0");
  // The key is the whole list joined by dashes, so events count together only if every entry is
  // equal. The lines come out ordered by key and not by time: commonEvent was sent last but stands
  // first.
  EXPECT_EQ(GameStatistics::getStrInfo(), "[commonEvent-10001-0-0-0] [1]\n[levelStart-101-0-0] [2]\n");
  GameStatistics::logAllData();
  EXPECT_TRUE(logs.contains("--- statistics start ---"));
  EXPECT_TRUE(logs.contains("[levelStart-101-0-0] [2]"));
  EXPECT_TRUE(logs.contains("--- statistics end ---"));

  GameStatistics::enable = false;
  GameStatistics::statisOnStageStart("101", "0");
  // Still the three lists from before the switch, and the count stays at 2: a disabled event is
  // neither sent nor counted.
  EXPECT_EQ(sent().size(), 3u);
  EXPECT_EQ(GameStatistics::test_data["levelStart-101-0-0"], 2);
}

TEST_F(GameStatisticsTest, OnceEventsAreSentAndStoredOnceAcrossLaunches) {
  GameStatistics::init();
  GameStatistics::statisCommonEventOnce("first_pay");
  GameStatistics::statisCommonEventOnce("first_pay");
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0], (Texts{"commonEvent", "first_pay", "0", "0", "0"}));
  // The record is a JSON object with the id as its key, written as soon as the event is sent and
  // not at exit.
  EXPECT_EQ(FileRecord::getData("key_statistics"), R"({"first_pay":1})");

  // Next launch: the id comes back from the save record.
  GameStatistics::onceEventId.clear();
  GameStatistics::init();
  GameStatistics::statisCommonEventOnce("first_pay");
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(GameStatisticsTest, DamagedOnceEventTextIsLoggedAndStartsEmpty) {
  // The first text is not JSON at all; the other two are valid JSON but not objects, so parsing
  // without an error is not enough to accept a record.
  for (const std::string text : {"{broken", "[1,2]", "\"text\""}) {
    FileRecord::setData("key_statistics", text);
    GameStatistics::init();
    EXPECT_TRUE(GameStatistics::onceEventId.empty()) << text;
    EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "key_statistics")) << text;
    // Without this, the error logged for the first text would satisfy the check for the others.
    logs.clear();
  }
  FileRecord::setData("key_statistics", "");
  GameStatistics::init();
  EXPECT_TRUE(GameStatistics::onceEventId.empty());
}

}  // namespace
