/*
 * Exercises mgrAdv from the decision whether an ad point may show, through the request sent to the
 * SDK, to the messages that follow the answer. Most tests write remote values into vex_db and call
 * hotfixVex() to bring them into the manager's tables, then compare return values, logged
 * refusals, commands sent and the recorded event lines. getActive() answers without rolling a
 * ratio, checkActive() adds the switch check and the roll, and dispatchAdv() refuses on either
 * check or on a cool-down unless its last argument is true. The closing tests run the same checks
 * against the configuration the game ships.
 */
#include "channel/ads/mgrAdv.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/db.h"
#include "framework/data/game_cnf.h"
#include "framework/data/vex_db.h"
#include "platform/core/Random.h"
#include "tests/channel/ads/AdFixture.h"

using db::vex_db;
using platform::Json;

namespace {

// ---- availability ------------------------------------------------------------------------------

using AdAvailability = ad_test::AdTest;

// A cap of 10000 stands for "no cap" and 0 is the answer for an unknown point. A stored 0, from a
// remote 0 or from an index past the end of the list, also reads as 10000. With {3}, "capped" uses
// index 0 and gets 3, but before the first hot-fix its cap is 0 because the point table has no
// entry for it yet.
TEST_F(AdAvailability, CapsFollowTheCountKeyAndTheRemoteCap) {
  struct Case {
    const char* what;
    const char* point;
    bool hotfixed;
    vex_db::Ints counts;
    int cap;
  } cases[] = {
      {"no count key before any hot-fix", "plain", false, {}, 10000},
      {"no count key", "plain", true, {3}, 10000},
      {"count key before the first hot-fix", "capped", false, {3}, 0},
      {"remote cap", "capped", true, {3}, 3},
      {"remote cap of 0", "capped", true, {0}, 10000},
      {"count key naming no entry", "capped", true, {}, 10000},
      {"no row", "missing", true, {3}, 0},
  };
  for (const auto& c : cases) {
    // Puts the manager back to its state before any hot-fix, which the cases with hotfixed false
    // depend on.
    mgrAdv::advPointCnf.clear();
    vex_db::ad_video_counts = c.counts;
    if (c.hotfixed) mgrAdv::hotfixVex();
    EXPECT_EQ(mgrAdv::getMaxCount(c.point), c.cap) << c.what;
  }
}

// For a video point only a ratio of exactly 0 switches it off: 50 and even -5 leave it on, and an
// empty list falls back to defaultRate, 100. Views are compared with the cap, so 2 of 2 refuses
// and 1 of 2 passes.
TEST_F(AdAvailability, GetActiveNamesWhyAPointIsOff) {
  struct Case {
    const char* what;
    const char* point;
    std::function<void()> setup;
    bool active;
    const char* log;  // null: no refusal logged
  } cases[] = {
      {"no row", "missing", [] {}, false, "广告db无效"},
      {"video ratio 0", "rated", [] { vex_db::ad_video_ratios = {0}; }, false, nullptr},
      {"video ratio 50 (no roll)", "rated", [] { vex_db::ad_video_ratios = {50}; }, true, nullptr},
      {"negative video ratio", "rated", [] { vex_db::ad_video_ratios = {-5}; }, true, nullptr},
      {"ratio list too short: default rate", "rated", [] { vex_db::ad_video_ratios = {}; }, true, nullptr},
      {"views used up", "capped", [] { vex_db::ad_video_counts = {2}; mgrAdv::advData["capped"] = 2; }, false,
       "广告点无次数"},
      {"views left", "capped", [] { vex_db::ad_video_counts = {2}; mgrAdv::advData["capped"] = 1; }, true, nullptr},
      {"type cooling down", "plain", [] { mgrAdv::advCnf["video"].nextTime = 5; }, false, "广告无次数或广告类型CD中"},
      // Banner ratios are not read here: they run parallel to the switch list.
      {"banner with ratio 0", "banner_a", [] { vex_db::ad_banner_ratios = {0, 0, 0}; }, true, nullptr},
  };
  for (const auto& c : cases) {
    mgrAdv::advData.clear();
    // hotfixVex() keeps the cool-down of an ad type, as the "type cooling down" case relies on, so
    // it has to be cleared by hand here or it would leak into the next case.
    mgrAdv::advCnf["video"].nextTime = 0;
    // The setup comes before hotfixVex(), because the remote values take effect only when the
    // tables are rebuilt.
    c.setup();
    mgrAdv::hotfixVex();
    logs.clear();
    EXPECT_EQ(mgrAdv::getActive(c.point), c.active) << c.what;
    if (c.log) {
      EXPECT_TRUE(logs.contains(c.log)) << c.what;
    } else {
      // A ratio of 0 refuses without naming a reason, so for cases with a null log none of the
      // three refusal texts may appear.
      for (const char* refusal : {"广告db无效", "广告点无次数", "广告无次数或广告类型CD中"})
        EXPECT_FALSE(logs.contains(refusal)) << c.what;
    }
  }
}

// The switch number is vexIndex + 1, so banner_a with vexIndex 2 needs a 3 in the list. Its ratio
// is then read where that 3 stands, not at vexIndex: with switches {5, 3} and ratios {0, 100, 0}
// the 3 is at position 1 and the ratio is 100. Only ratios of 0 and 100 are used at the position
// read, so no case depends on a random roll.
TEST_F(AdAvailability, BannerAndInterstitialPointsNeedTheirSwitchAndTakeTheRatioAtItsPosition) {
  struct Case {
    const char* what;
    const char* point;
    vex_db::Ints switches;
    vex_db::Ints ratios;
    bool noAds;
    bool active;
    const char* log;
  } cases[] = {
      {"switch list empty", "banner_a", {}, {100, 100, 100}, false, false, "banner广告没有开启"},
      {"switch 3 missing", "banner_a", {1, 2}, {100, 100, 100}, false, false, "banner广告没有开启"},
      {"switch 3 at position 0, ratio 100 there", "banner_a", {3}, {100, 0, 0}, false, true, nullptr},
      {"switch 3 at position 0, ratio 0 there", "banner_a", {3}, {0, 100, 100}, false, false, "广告概率无效"},
      {"switch 3 at position 1", "banner_a", {5, 3}, {0, 100, 0}, false, true, nullptr},
      {"no-ads state", "banner_a", {3}, {100}, true, false, "免banner插屏"},
      {"interstitial switch list empty", "inst_a", {}, {100}, false, false, "插屏广告没有开启"},
      {"interstitial in the no-ads state", "inst_a", {1}, {100}, true, false, "免banner插屏"},
  };
  for (const auto& c : cases) {
    // Both kinds get the same lists; a case asks about one point, so the other kind's values have
    // no effect on it.
    vex_db::ad_banner_switchs = vex_db::ad_interstitial_switchs = c.switches;
    vex_db::ad_banner_ratios = vex_db::ad_interstitial_ratios = c.ratios;
    mgrAdv::setNoBannerAndInst(c.noAds);
    mgrAdv::hotfixVex();
    logs.clear();
    EXPECT_EQ(mgrAdv::checkActive(c.point, false), c.active) << c.what;
    if (c.log) {
      EXPECT_TRUE(logs.contains(c.log)) << c.what;
    }
  }
}

// The ratio is a percentage rolled on each checkActive() call. At 50, a thousand rolls average 500
// with a standard deviation of about 16, so the bounds of 450 and 550 lie roughly three deviations
// away.
TEST_F(AdAvailability, EveryCheckRollsTheRatioAnewWhileGetActiveStaysTrue) {
  struct Case {
    int ratio;
    int minPassed, maxPassed;
  } cases[] = {{100, 1000, 1000}, {50, 450, 550}, {0, 0, 0}};
  for (const auto& c : cases) {
    // A fixed seed makes the number of passes the same on each run, so the bounds cannot fail by
    // chance.
    platform::Random::seed(7);
    vex_db::ad_embedded_ratios = {c.ratio};
    mgrAdv::hotfixVex();
    int passed = 0, active = 0;
    for (int i = 0; i < 1000; ++i) {
      passed += mgrAdv::checkActive("cell", false) ? 1 : 0;
      active += mgrAdv::getActive("cell") ? 1 : 0;
    }
    EXPECT_GE(passed, c.minPassed) << c.ratio;
    EXPECT_LE(passed, c.maxPassed) << c.ratio;
    EXPECT_EQ(active, 1000) << c.ratio;  // only video points are switched off by their ratio
  }
}

// The cool-down starts with the request itself; no SDK answer is delivered here. With a length of
// 2 seconds the point is still blocked at 1.9 and free at 2.1. A point without a length, or
// without a row, counts as not cooling down.
TEST_F(AdAvailability, PointCooldownLastsItsLengthOnTheGameClock) {
  vex_db::ad_video_cds = {2};
  mgrAdv::hotfixVex();
  EXPECT_TRUE(mgrAdv::checkCd("cooled"));
  ASSERT_TRUE(mgrAdv::dispatchAdv("cooled", std::nullopt, false));
  EXPECT_FALSE(mgrAdv::checkCd("cooled"));
  EXPECT_TRUE(mgrAdv::checkCd("plain"));  // no cool-down length
  EXPECT_TRUE(mgrAdv::checkCd("missing"));
  runSeconds(1.9f);
  EXPECT_FALSE(mgrAdv::checkCd("cooled"));
  runSeconds(0.2f);
  EXPECT_TRUE(mgrAdv::checkCd("cooled"));
}

// ---- requests ----------------------------------------------------------------------------------

using AdRequests = ad_test::AdTest;

// The request is compared as text because key order matters here. The userData field is itself a
// JSON text inside the JSON, hence the escaped quotes, and it is what the answer hands back to
// name the point.
TEST_F(AdRequests, ARequestSendsTheRowsIdsAndTheContextWithItsKeysInOrder) {
  mgrAdv::hotfixVex();
  ASSERT_TRUE(mgrAdv::dispatchAdv("plain", "300", false));
  auto opens = sent("/c/openAdv");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(platform::codec::dumpJson(opens[0]),
            R"({"advId":"id_plain","userData":"{\"advName\":\"plain\",\"param\":\"300\",\"bClick\":false}","tag":"t_plain"})");
  EXPECT_TRUE(logs.contains("调用广告plain"));
  EXPECT_TRUE(logs.contains("触发广告plain"));
  EXPECT_EQ(events, std::vector<std::string>{"video shown"});
  // The click statistic of a point with a tag.
  auto stats = sent("/c/postBulkstat");
  ASSERT_EQ(stats.size(), 1u);
  // The third field is "2" for a request; statisVideoShow() sends "1" there when the video is
  // merely offered.
  EXPECT_EQ(stats[0], (Json{"videoPointEvent", "t_plain", "2", "0"}));

  // Ignoring the checks does not help a name without a row: nothing is sent and the count of
  // requests stays at 1.
  EXPECT_FALSE(mgrAdv::dispatchAdv("", std::nullopt, true));
  EXPECT_FALSE(mgrAdv::dispatchAdv("missing", std::nullopt, true));
  EXPECT_EQ(sent("/c/openAdv").size(), 1u);
}

// The forced request at second 1 restarts the 2-second cool-down, so it now ends at 3. The attempt
// at 2.5 is therefore refused, although the first cool-down ended at 2.
TEST_F(AdRequests, ASecondRequestWithinTheCooldownIsRefusedUnlessItIgnoresTheCheck) {
  vex_db::ad_video_cds = {2};
  mgrAdv::hotfixVex();
  ASSERT_TRUE(mgrAdv::dispatchAdv("cooled", std::nullopt, false));
  runSeconds(1);
  logs.clear();
  EXPECT_FALSE(mgrAdv::dispatchAdv("cooled", std::nullopt, false));
  EXPECT_TRUE(logs.contains("广告点CD中"));
  EXPECT_EQ(sent("/c/openAdv").size(), 1u);

  EXPECT_TRUE(mgrAdv::dispatchAdv("cooled", std::nullopt, true));
  EXPECT_EQ(sent("/c/openAdv").size(), 2u);
  runSeconds(1.5f);  // past the first cool-down, inside the restarted one
  EXPECT_FALSE(mgrAdv::dispatchAdv("cooled", std::nullopt, false));

  // Every overwrite of the remote configuration ends the running cool-downs.
  mgrAdv::hotfixVex();
  EXPECT_TRUE(mgrAdv::dispatchAdv("cooled", std::nullopt, false));
  EXPECT_EQ(sent("/c/openAdv").size(), 3u);
}

// This cool-down belongs to the ad type, so a request for inst_a also blocks inst_b. Refused
// attempts do not extend it: after refusals at 0 and 1.9 seconds the request at 2.1 still passes.
TEST_F(AdRequests, AnInterstitialIsRefusedUntilTheInterstitialCooldownAfterTheLastOne) {
  vex_db::ad_inst_cd = 2;
  // With both switches present and ratios of 100, the cool-down is the only thing left that can
  // refuse.
  vex_db::ad_interstitial_switchs = {1, 2};
  vex_db::ad_interstitial_ratios = {100, 100};
  mgrAdv::hotfixVex();
  ASSERT_TRUE(mgrAdv::dispatchAdv("inst_a", std::nullopt, false));
  logs.clear();
  EXPECT_FALSE(mgrAdv::dispatchAdv("inst_b", std::nullopt, false));  // another point, the same type
  EXPECT_TRUE(logs.contains("广告无次数或广告类型CD中"));
  runSeconds(1.9f);
  EXPECT_FALSE(mgrAdv::dispatchAdv("inst_a", std::nullopt, false));
  runSeconds(0.2f);
  EXPECT_TRUE(mgrAdv::dispatchAdv("inst_b", std::nullopt, false));
  EXPECT_EQ(sent("/c/openAdv").size(), 2u);
}

// The ticket is spent and saved during the call, but its success follows about 0.1 seconds later:
// at 0.05 seconds only "video shown" is recorded, at 0.15 the rest. Listeners get the same success
// message and param as after a real video, and the tip with the remaining count comes last.
TEST_F(AdRequests, AFreeTicketStandsInForAVideoAndTheTipFollows) {
  vex_db::ad_video_counts = {5};
  mgrAdv::hotfixVex();
  mgrAdv::resetMaxFreeAdvCount(2);
  ASSERT_TRUE(mgrAdv::dispatchAdv("capped", "p", true));
  EXPECT_TRUE(sent("/c/openAdv").empty());
  EXPECT_EQ(mgrAdv::freeAdvCount(), 1);  // spent at once and saved
  EXPECT_EQ(platform::codec::parseJson(saved("free_adv_data"))["count"], 1);
  EXPECT_TRUE(logs.contains("no ads suc!"));
  runSeconds(0.05f);
  EXPECT_EQ(events, std::vector<std::string>{"video shown"});
  runSeconds(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"video shown", "video hidden", "ADV_SHOW_SUC capped p",
                                              "tip Remaining 1 Video Awards."}));
  EXPECT_EQ(mgrAdv::advData.at("capped"), 1);  // counted as a real view
}

// Tickets replace videos only, so the count stays at 2. These kinds also send no video-visibility
// message, which is why no event is recorded.
TEST_F(AdRequests, BannerInterstitialAndNativeCellRequestsLeaveTheTicketsAndGoToTheSdk) {
  mgrAdv::hotfixVex();
  mgrAdv::resetMaxFreeAdvCount(2);
  // Passing true skips the switch and ratio checks, so the requests do not depend on the remote
  // lists.
  for (const char* point : {"banner_a", "inst_a", "cell"}) EXPECT_TRUE(mgrAdv::dispatchAdv(point, std::nullopt, true));
  auto opens = sent("/c/openAdv");
  ASSERT_EQ(opens.size(), 3u);
  EXPECT_EQ(opens[0]["advId"], "id_banner");
  EXPECT_EQ(opens[1]["advId"], "id_inst_a");
  EXPECT_EQ(opens[2]["advId"], "id_cell");
  EXPECT_EQ(mgrAdv::freeAdvCount(), 2);
  runSeconds(0.2f);
  EXPECT_TRUE(events.empty());
}

// The order of messages differs by outcome: on success the video is reported hidden before
// ADV_SHOW_SUC, on failure ADV_SHOW_FAIL comes first and the tip last. An unknown code such as 2
// sends neither, yet the music still has to resume or it would stay paused for good.
TEST_F(AdRequests, EveryAnswerResumesThePausedMusicAndOnlyZeroAndOneSendAMessage) {
  struct Case {
    int code;
    std::vector<std::string> events;
  } cases[] = {
      {1, {"video hidden", "ADV_SHOW_SUC plain -"}},
      {0, {"ADV_SHOW_FAIL plain -", "video hidden", "tip 广告播放失败."}},
      {2, {}},
  };
  mgrAdv::hotfixVex();
  playMusic();
  for (const auto& c : cases) {
    ASSERT_TRUE(mgrAdv::dispatchAdv("plain", std::nullopt, true));
    EXPECT_FALSE(musicPlaying()) << c.code;
    EXPECT_TRUE(mgrAdv::bSoundPaused);
    // Drops the "video shown" line of the request, so that only what the answer causes is
    // compared.
    events.clear();
    logs.clear();
    answer("/c/openAdvResult", {{"code", c.code}, {"userData", userText("plain")}, {"msg", ""}});
    EXPECT_EQ(events, c.events) << c.code;
    EXPECT_TRUE(musicPlaying()) << c.code;
    EXPECT_FALSE(mgrAdv::bSoundPaused) << c.code;
  }
  EXPECT_TRUE(logs.contains("广告未知code:2"));
}

// The switch is written straight into the record while the source keeps playing. That separates
// the two conditions: the manager goes by the switch, so playing music is left alone and
// bSoundPaused stays false, leaving nothing to resume.
TEST_F(AdRequests, MusicSwitchedOffIsNeitherPausedNorResumed) {
  mgrAdv::hotfixVex();
  playMusic();
  FileRecord::setData(mgrSound::RECORD_KEY_MUSIC, std::string("0"));
  ASSERT_FALSE(mgrSound::musicEnabled());
  mgrAdv::dispatchAdv("plain", std::nullopt, true);
  EXPECT_FALSE(mgrAdv::bSoundPaused);
  EXPECT_TRUE(musicPlaying());
}

// An empty msg and a null msg both lead to the built-in tip, while any other text is shown as it
// is. An interstitial reports the failure only, without a tip and without "video hidden".
TEST_F(AdRequests, AFailedVideoTipsTheSdkTextOrItsOwnAndOtherKindsFailSilently) {
  struct Case {
    const char* point;
    Json msg;
    std::vector<std::string> events;
  } cases[] = {
      {"plain", "", {"ADV_SHOW_FAIL plain -", "video hidden", "tip 广告播放失败."}},
      {"plain", nullptr, {"ADV_SHOW_FAIL plain -", "video hidden", "tip 广告播放失败."}},
      {"plain", "no fill", {"ADV_SHOW_FAIL plain -", "video hidden", "tip no fill"}},
      {"inst_a", "no fill", {"ADV_SHOW_FAIL inst_a -"}},
  };
  for (const auto& c : cases) {
    events.clear();
    answer("/c/openAdvResult", {{"code", 0}, {"userData", userText(c.point)}, {"msg", c.msg}});
    EXPECT_EQ(events, c.events) << c.point << " " << c.msg;
  }
}

// The three cases are a context that does not parse, one naming a point without a row, and no
// context at all. Even with code 1 none of them may count as a view or reach a listener.
TEST_F(AdRequests, AnAnswerNamingNoPointIsDroppedWithoutAMessage) {
  for (const Json& userData : {Json("{broken"), Json(userText("missing")), Json(nullptr)}) {
    logs.clear();
    answer("/c/openAdvResult", {{"code", 1}, {"userData", userData}});
    EXPECT_TRUE(events.empty()) << userData;
    EXPECT_TRUE(logs.contains("/c/openAdvResult")) << userData;  // the bridge names the failed answer
  }
}

// Counting hangs on the success answer alone, as no request is sent here. Of the four answers only
// the two for "capped" are counted, and the saved text and advData must agree on 2.
TEST_F(AdRequests, ViewsAreCountedAndSavedOnlyForPointsWithACountKey) {
  vex_db::ad_video_counts = {5};
  mgrAdv::hotfixVex();
  for (const char* point : {"plain", "capped", "capped", "cell"})
    answer("/c/openAdvResult", {{"code", 1}, {"userData", userText(point)}});
  EXPECT_EQ(saved("KEY_ADV_DATA"), R"({"capped":2})");
  EXPECT_EQ(mgrAdv::advData, (std::map<std::string, int>{{"capped", 2}}));
}

// Code 0 is only logged, and the answer to a native click is logged without a message. The param
// "x" from the context reaches the listener unchanged.
TEST_F(AdRequests, ClickAnswersOfCodeOneBecomeClickMessages) {
  answer("/c/clickAdvResult", {{"code", 0}, {"userData", userText("cell")}});
  answer("/c/clickAdvResult", {{"code", 1}, {"userData", userText("cell", "x")}});
  answer("/c/clickNativeAdvResult", Json::object());
  EXPECT_EQ(events, std::vector<std::string>{"ADV_CLICK_SUC cell x"});
  EXPECT_TRUE(logs.contains("mgrAdv:clickAdvResult code:0"));
  EXPECT_TRUE(logs.contains("这个消息好像没有作用"));
}

// The second listener records how many commands had gone out when ADV_CLOSE_NATIVE arrived: 1
// means after closeNativeAdv and before closeAdv. The interstitial adds one closeAdv and the
// unknown point adds nothing, giving three commands in all.
TEST_F(AdRequests, ClosingABannerAlsoClosesItsNativeAdBeforeTheAd) {
  noteRequestsAtNativeClose();
  mgrAdv::closeAdv("banner_a");
  mgrAdv::closeAdv("inst_a");
  mgrAdv::closeAdv("missing");
  EXPECT_EQ(sentPaths(), (std::vector<std::string>{"/c/closeNativeAdv", "/c/closeAdv", "/c/closeAdv"}));
  EXPECT_EQ(events, (std::vector<std::string>{"ADV_CLOSE_NATIVE banner_a", "requests so far 1"}));
  auto nativeClose = sent("/c/closeNativeAdv");
  EXPECT_EQ(nativeClose[0]["closeType"], 0);
  EXPECT_EQ(sent("/c/closeAdv")[0], (Json{{"advId", "id_banner"}, {"userData", userText("banner_a")}}));
  EXPECT_TRUE(logs.contains("mgrAdv.closeAdv banner_a"));
}

// Without a tag, or without a row, there is nothing to report, so three calls send one statistic.
TEST_F(AdRequests, TheOfferStatisticNeedsATag) {
  mgrAdv::statisVideoShow("plain");
  mgrAdv::statisVideoShow("capped");
  mgrAdv::statisVideoShow("missing");
  auto stats = sent("/c/postBulkstat");
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0], (Json{"videoPointEvent", "t_plain", "1", "0"}));
}

// ---- the shipped points ------------------------------------------------------------------------

class AdShippedPoints : public testing_support::ManagerTest {
 protected:
  // Builds on ManagerTest rather than AdTest, whose setup would load the small test table instead
  // of the shipped document.
  void SetUp() override {
    ManagerTest::SetUp();
    initRecord();
    loadCfg(ad_test::shippedCfgText());
    main = platform::GameObject::create("Main");
    main->addComponent<mgrAdv>();
    mgrAdv::hotfixVex();  // with the built-in remote values, as the channel result does
  }
  platform::Ptr<platform::GameObject> main;
};

TEST_F(AdShippedPoints, EveryGamePointHasItsTypeAndIsActive) {
  using N = db::ADV_DB_ADVNAME;
  const std::vector<std::string_view> videos = {
      N::revieve, N::get_all_skill, N::free_lvup,  N::free_box,      N::try_role,    N::speed_x2,  N::rnd_skill,
      N::rnd_shop_skill, N::recycle_tower, N::auto_pickup, N::skill_fzq, N::free_lvup2, N::more_coin, N::refresh_week};
  const std::vector<std::string_view> cells = {N::map_item,  N::role_item, N::up_item,   N::box_side, N::skill_item,
                                               N::sign_item, N::award_item, N::ach_item, N::game_box};
  // Ties the two lists to the full set of names: a point added to N::all but to neither list fails
  // here instead of going unchecked.
  EXPECT_EQ(videos.size() + cells.size(), std::size(N::all));
  for (const auto& [list, type] : {std::pair{&videos, AdvType::video}, std::pair{&cells, AdvType::embedded}}) {
    for (auto name : *list) {
      auto row = mgrAdv::getAdvDb(std::string(name));
      // Has to be an ASSERT, since the row is dereferenced right after it.
      ASSERT_TRUE(row) << name;
      EXPECT_EQ(row->advType, type) << name;
      EXPECT_TRUE(mgrAdv::getActive(std::string(name))) << name;
    }
  }
}

// getActive() does not read the switch lists, so it reports these points as active; checkActive()
// does, and refuses them. Callers that need to know whether a banner or interstitial can show must
// use checkActive().
TEST_F(AdShippedPoints, BannerAndInterstitialPointsAreMergedInAndOffWithoutRemoteSwitches) {
  for (const char* point : {"banner_main", "inter_result"}) {
    ASSERT_TRUE(mgrAdv::hasAdv(point)) << point;
    EXPECT_TRUE(mgrAdv::getActive(point)) << point;
    EXPECT_FALSE(mgrAdv::checkActive(point, false)) << point;
  }
  EXPECT_EQ(mgrAdv::getAdvDb("banner_main")->advType, AdvType::banner);
  EXPECT_EQ(mgrAdv::getAdvDb("inter_result")->advType, AdvType::interstitial);
  EXPECT_TRUE(logs.contains("banner广告没有开启"));
  EXPECT_TRUE(logs.contains("插屏广告没有开启"));
}

}  // namespace
