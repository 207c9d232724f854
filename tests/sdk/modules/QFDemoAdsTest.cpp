/*
 * Drives the demo ad network from the game's ad commands to the answers, counters, stored records
 * and log lines they cause. A test first describes slots and placements in config and showList,
 * then calls startNetwork, which turns the show list into text and starts the SDK; slots added
 * after that would not be in the text. Ads are then opened by command and simulated frames let
 * loads, plays and closes happen. Timing matters throughout, since open runs only 0.3 seconds of
 * frames unless told otherwise. The last test needs no SDK and checks only how placement settings
 * are read and bounded.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "sdk/base/ad/QFAdvExpManager.h"
#include "sdk/base/ad/QFAdvManager.h"
#include "sdk/base/ad/QFAdvTemplate.h"
#include "sdk/modules/QFModuleDemo/QFDemoAdvSetting.h"
#include "tests/sdk/base/ad/AdFixture.h"

using platform::Json;
using QFSDK::Modules::QFModuleDemo::DemoOutcome;
using QFSDK::Modules::QFModuleDemo::QFDemoPlacement;
namespace ad = QFSDK::Base::Ad;

namespace {

using V = std::vector<std::string>;

// The path is taken from the source directory, so the result does not depend on where the test
// binary is started.
Json readJson(const std::string& relative) {
  std::ifstream in(testing_support::sourceDir() / relative);
  std::stringstream text;
  text << in.rdbuf();
  return platform::codec::parseJson(text.str());
}

// The demo module with its stand-in network on, over the test's own slots (one template each,
// named as the slot) and placements.
class DemoAdNetwork : public sdk_test::SdkManagerTest {
 protected:
  // The settings go in before the SDK starts. The default vex entry begins as an empty object so
  // that startNetwork can put the show list under it.
  void SetUp() override {
    SdkManagerTest::SetUp();
    config["s_sdk_module_list"] = "QFModuleDemo";
    config["i_sdk_demo_adv_mode"] = 1;
    config["i_sdk_bulkstat_mode"] = 1;
    config["t_sdk_vex_default_vex"] = Json::object();
  }
  // Registers one template and one slot under the same id, the slot having a single scheme that
  // names just that template. Keys in extra are copied last and so override or extend the
  // template: {{"loadTypes", {2}}} adds loadTypes beside moduleName and args.
  void addSlot(const std::string& id, const std::string& cls, std::vector<std::string> args, Json extra = Json::object()) {
    Json t{{"moduleName", cls}, {"args", args}};
    for (auto it = extra.begin(); it != extra.end(); ++it) t[it.key()] = it.value();
    showList["templates"][id] = t;
    showList["advSlots"][id] = {{"subAids", Json::array()}, {"schemes", Json::array({Json{{"tids", {id}}}})}};
  }
  // The key is the template's argument and not the slot id. The tests give both the same text,
  // which is why place("v", ...) applies to slot "v".
  void place(const std::string& arg, const Json& placement) { config["t_sdk_demo_adv_setting"][arg] = placement; }
  // The version report comes after the start, and delivered is emptied last so that the tests see
  // only answers to their own commands.
  void startNetwork() {
    config["t_sdk_vex_default_vex"]["o_sdk_adv_show_list"] = platform::codec::dumpJson(showList);
    ASSERT_TRUE(start());
    versionReport();
    delivered.clear();
  }
  // Sends "/c/openAdv" and runs `seconds` of frames; the data of the answers with those paths.
  void open(const std::string& advId, float seconds = 0.3f) {
    send("/c/openAdv", {{"advId", advId}, {"userData", "u"}});
    runSeconds(seconds);
  }
  // Collects the codes in order of arrival and skips reward, native and close messages, so a test
  // can follow several openings in one list.
  std::vector<int> openCodes() const {
    std::vector<int> out;
    for (auto& t : delivered) {
      Json j = platform::codec::parseJson(t);
      if (j["cmd"] == "/c/openAdvResult") out.push_back(j["data"]["code"].get<int>());
    }
    return out;
  }
  bool busy(const std::string& advId) { return ad::QFAdvManager::Instance().playingADCache.count(advId) != 0; }
  // Reads one stored counter by its full key. The keys used below join a prefix, a template id or
  // ad type, and a suffix, as in "dtidv.fc" for template "v".
  double count(const std::string& key) { return ad::QFAdvExpManager::Instance().getStoreValue(key); }

  Json showList{{"templates", Json::object()}, {"advSlots", Json::object()}};
};

TEST_F(DemoAdNetwork, ModeZeroKeepsTheCannedAdAnswers) {
  config["i_sdk_demo_adv_mode"] = 0;
  addSlot("v", "QFDemoVideoAd", {"v"});
  startNetwork();
  // Mode 0 registers no ad types, so the template at the end of this test is known to the manager
  // yet holds no ad object.
  EXPECT_TRUE(QFSDK::Base::QFSdkManager::getAllAdvBaseTypes().empty());
  open("v");
  EXPECT_EQ(paths(), V{"/c/openAdvResult"});  // at once, and no reward follows
  EXPECT_EQ(dataOf("/c/openAdvResult"), (Json{{"code", 1}, {"msg", "成功"}, {"advId", "v"}, {"tag", "v"},
                                              {"userData", "u"}, {"type", ""}, {"rewardType", ""}}));
  EXPECT_TRUE(ad::QFAdvManager::Instance().advTemplateCache.at("v")->advObjectArray.empty());
}

TEST_F(DemoAdNetwork, EveryShippedAdvIdReachesAnObjectOfItsRowsType) {
  // Only these four keys come from the probe file; the other settings stay those of the fixture.
  // The rows come from the game's own configuration tables.
  Json probe = readJson("tests/support/sdk/cConfig.demoads.json");
  for (const char* key : {"s_sdk_module_list", "i_sdk_demo_adv_mode", "t_sdk_demo_adv_setting", "t_sdk_vex_default_vex"})
    config[key] = probe[key];
  ASSERT_TRUE(start());
  versionReport();
  Json cfg = readJson("assets/Game/cfg/allCfgDb.json");
  std::vector<Json> rows;
  for (const char* table : {"adv_db", "adv_banner_int_db"})
    for (auto& [name, row] : cfg[table].items()) rows.push_back(row);
  // Guards against an empty or renamed table, with which the loop below would pass without testing
  // anything. The number has to change whenever a row is added to or removed from either table.
  ASSERT_EQ(rows.size(), 25u);
  // Translates the advType of a table row to the nativeType of the answer; "embedded" becomes
  // "embed" and "interstitial" becomes "inter".
  const std::map<std::string, std::string> nativeTypes{{"embedded", "embed"}, {"banner", "banner"}, {"interstitial", "inter"}};
  for (const Json& row : rows) {
    std::string advId = row["advId"], type = row["advType"];
    delivered.clear();
    open(advId);
    if (type == "video") {
      EXPECT_EQ(paths(), (V{"/c/openAdvResult", "/c/rewardAdvResult"})) << advId;
    } else {
      // Stops at an unknown type before at() below would throw on it.
      ASSERT_TRUE(nativeTypes.count(type)) << type;
      EXPECT_EQ(paths(), (V{"/c/openNativeAdvResult", "/c/openAdvResult", "/c/rewardAdvResult"})) << advId;
      EXPECT_EQ(dataOf("/c/openNativeAdvResult")["nativeType"], nativeTypes.at(type)) << advId;
      // Native ads stay on screen: the next point of the type needs the object free again.
      send("/c/closeNativeAdv", {{"advId", advId}});
      runSeconds(0.2f);
    }
    // Exactly one open answer with code 1 is expected, so a repeated answer fails here as well as
    // a failed one.
    EXPECT_EQ(openCodes(), std::vector<int>{1}) << advId;
  }
}

TEST_F(DemoAdNetwork, VideoOutcomesFollowThePlacementOneLoadAtATime) {
  addSlot("v", "QFDemoVideoAd", {"v"});
  // A play of zero seconds ends within the 0.3 seconds that open runs, so each opening is finished
  // before the next begins and takes the next outcome in the list.
  place("v", {{"outcomes", {"noFill", "showFail", "skip", "click", "complete"}}, {"showSeconds", 0}});
  startNetwork();
  for (int i = 0; i < 6; ++i) open("v");
  EXPECT_EQ(openCodes(), (std::vector<int>{0, 0, 0, 1, 1, 0}));  // the sixth load cycles back to the no-fill
  // Over six openings the two no-fills and the failed show make 3 here. The one click gives 1
  // below, and the skipped, clicked and completed plays, which did get shown, give 3.
  EXPECT_EQ(count("dtidv.fc"), 3);
  EXPECT_EQ(count("dtidv.cc"), 1);
  EXPECT_EQ(count("dtidv.sc"), 3);
  EXPECT_TRUE(logs.contains("errMsg:demo no fill"));
  EXPECT_TRUE(logs.contains("errMsg:demo show failed"));
  V skips;
  // Four openings answered 0, but only the skipped play may leave a record with this message; the
  // failures must not be reported as skips.
  for (auto& r : sdk_test::storedAdRecords())
    if (r.failMsg == "跳过了广告") skips.push_back(r.advId);
  EXPECT_EQ(skips, V{"v"});
}

TEST_F(DemoAdNetwork, VideoClosedBeforeItsEndCountsAsSkipped) {
  addSlot("v", "QFDemoVideoAd", {"v"});
  // Five seconds leave the ad on screen after the first second of frames, so the close command
  // arrives in the middle of the play.
  place("v", {{"showSeconds", 5}});
  startNetwork();
  open("v", 1.0f);
  EXPECT_TRUE(delivered.empty());  // on screen, not rewarded yet
  send("/c/closeAdv", {{"advId", "v"}, {"closeType", 1}});
  runSeconds(0.3f);
  EXPECT_EQ(paths(), (V{"/c/openAdvResult", "/c/closeAdvResult"}));
  EXPECT_EQ(openCodes(), std::vector<int>{0});
  EXPECT_EQ(count("dtidv.mcc"), 1);
  ASSERT_FALSE(sdk_test::storedAdRecords().empty());
  EXPECT_EQ(sdk_test::storedAdRecords().back().failMsg, "跳过了广告");
  // Runs past the moment the play would have ended by itself. A timer left alive would add a third
  // message.
  runSeconds(5.0f);  // the cancelled end of the play does nothing
  EXPECT_EQ(paths().size(), 2u);
}

TEST_F(DemoAdNetwork, PreloadedVideoLoadsAheadAndAgainAfterEachPlay) {
  addSlot("v", "QFDemoVideoAd", {"v"}, {{"loadTypes", {2}}});
  // A load takes one second and a play none, so the result of each opening depends only on whether
  // a load has finished. The first uses the ad loaded in advance. The second comes about 0.3
  // seconds into the next load and gets 0. After another full second the third gets 1.
  place("v", {{"loadSeconds", 1}, {"showSeconds", 0}});
  startNetwork();
  runSeconds(1.0f);  // loaded since the show list was read
  open("v");
  open("v");  // the next ad is still loading
  runSeconds(1.0f);
  open("v");
  EXPECT_EQ(openCodes(), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(dataOf("/c/openAdvResult")["code"], 1);
  EXPECT_TRUE(logs.contains("errMsg:该广告对象未准备好"));
}

TEST_F(DemoAdNetwork, InterstitialRewardsOnShowAndClosesItselfAfterShowSeconds) {
  addSlot("i", "QFDemoInterAd", {"i"});
  startNetwork();  // showSeconds 1 by default
  open("i");
  // The success code arrives while the ad is still busy, so the reward does not wait for the
  // close.
  EXPECT_EQ(openCodes(), std::vector<int>{1});
  EXPECT_TRUE(busy("i"));
  // Together with the 0.3 seconds run by open this passes the one-second show time, after which
  // the slot is free and can be opened again.
  runSeconds(1.0f);
  EXPECT_FALSE(busy("i"));
  open("i");
  EXPECT_EQ(openCodes(), (std::vector<int>{1, 1}));
}

TEST_F(DemoAdNetwork, BannerAndCustomAdsStayOpenLogTheirRectangleAndCountClicks) {
  addSlot("b", "QFDemoBannerAd", {"b"});
  addSlot("c", "QFDemoCustomAd", {"c"});
  place("b", {{"outcomes", {"click"}}});
  // Only "c" has a style entry. The banner has none, so its log line below shows the default
  // rectangle of x 0.5, y 0, width 1 and height 1.
  config["t_sdk_adv_custom_args_style_setting"] = {{"c", {{"x", 0.2}, {"y", 0.3}, {"width", 0.4}, {"height", 0.5}}}};
  startNetwork();
  open("b");
  open("c");
  EXPECT_EQ(openCodes(), (std::vector<int>{1, 1}));
  EXPECT_TRUE(logs.contains("QFDemoChannelBannerAd show b x:0.5 y:0 width:1 height:1"));
  EXPECT_TRUE(logs.contains("QFDemoChannelCustomAd show c x:0.2 y:0.3 width:0.4 height:0.5"));
  EXPECT_EQ(count("dtidb.cc"), 1);  // the channel's click reached the request
  // Three seconds is well over the default show time of 1, which shows that these two kinds do not
  // close themselves as the interstitial does.
  runSeconds(3.0f);
  EXPECT_TRUE(busy("b"));
  EXPECT_TRUE(busy("c"));
  send("/c/closeAdv", {{"advId", "b"}});
  runSeconds(0.3f);
  EXPECT_FALSE(busy("b"));
  EXPECT_EQ(paths().back(), "/c/closeAdvResult");
}

TEST_F(DemoAdNetwork, NativeAdTakesItsTypeAndDataFromThePlacement) {
  addSlot("n", "QFDemoNativeAd", {"n"});
  place("n", {{"nativeType", "inter"}, {"outcomes", {"click"}}, {"nativeData", {{"title", "Hello"}, {"url", "https://x"}}}});
  startNetwork();
  open("n");
  EXPECT_EQ(paths(), (V{"/c/openNativeAdvResult", "/c/openAdvResult", "/c/rewardAdvResult"}));
  Json n = dataOf("/c/openNativeAdvResult");
  EXPECT_EQ(n["nativeType"], "inter");
  // The placement gives title and url, and the remaining fields keep their defaults. Comparing the
  // dumped text checks the order of the keys as well as their values.
  EXPECT_EQ(platform::codec::dumpJson(n["nativeData"]),
            R"({"title":"Hello","desc":"A stand-in ad of the demo network","icon":"ui://channel/demo_ad_icon","url":"https://x","targetTitle":"","adSource":"demo"})");
  EXPECT_EQ(count("dtidn.cc"), 1);
  // The same ad is also counted under its native type, which came from the placement.
  EXPECT_EQ(count("datypeinter.sc"), 1);
}

TEST_F(DemoAdNetwork, AnswersComeOnLaterFramesNeverInsideTheCall) {
  addSlot("b", "QFDemoBannerAd", {"b"});
  addSlot("n", "QFDemoNativeAd", {"n"});
  startNetwork();
  for (const char* id : {"b", "n"}) {
    send("/c/openAdv", {{"advId", id}});
    // Looks at the queue before any frame has run. An answer produced inside the call would
    // already be waiting here.
    EXPECT_TRUE(QFSDK::Base::QFSdkManager::Instance()->pendingResponses().empty()) << id;
  }
  runSeconds(0.3f);
  EXPECT_EQ(openCodes(), (std::vector<int>{1, 1}));
}

// Uses no SDK fixture: placements are built directly from a settings object, so only the log
// capture and the debug switch are needed for the warnings.
TEST(DemoAdNetworkPlacements, EachKeyReadsItsOwnEntryElseTheFallbackAndBoundsWhatItReads) {
  platform::LogCapture logs;
  QFSDK::Tools::QFLog::setDebug(true);
  // A null setting has neither an own entry nor a fallback, so the fields checked below all hold
  // defaults, with the title built from the key.
  QFDemoPlacement d = QFDemoPlacement::from(nullptr, "a");
  EXPECT_EQ(d.outcomes, std::vector<DemoOutcome>{DemoOutcome::complete});
  EXPECT_EQ(d.loadSeconds, 0);
  EXPECT_EQ(d.showSeconds, 1);
  EXPECT_EQ(d.nativeData.title, "demo a");
  EXPECT_EQ(d.nativeData.adSource, "demo");
  // A description, and the shipped picture as an address of the game's own packages.
  EXPECT_EQ(d.nativeData.desc, QFDemoPlacement::kNativeDesc);
  EXPECT_EQ(d.nativeData.url, "ui://channel/demo_ad_icon");
  EXPECT_EQ(d.nativeType, ad::QFAdvEnum::AdvType::embed);

  Json many = Json::array();
  // Even positions get the unknown "boom" and odd ones "skip". Only the first 64 of the 70 entries
  // are read, and 32 of those are odd, hence the 32 skips expected below.
  for (int i = 0; i < 70; ++i) many.push_back(i % 2 ? "skip" : "boom");
  Json setting{{"a", {{"showSeconds", 3}, {"outcomes", {"noAnswer", "click"}}}},
               {"*", {{"loadSeconds", 2.5}, {"nativeType", "banner"}}},
               {"many", {{"outcomes", many}}},
               {"none", {{"outcomes", Json::array()}}},
               {"bad", {{"loadSeconds", -1}, {"showSeconds", 4000}, {"nativeType", "video"}, {"outcomes", "skip"}}},
               {"text", {{"loadSeconds", "2"}, {"nativeData", {{"title", std::string(2000, 'x')}, {"desc", 5}, {"icon", "i"}}}}}};
  QFDemoPlacement a = QFDemoPlacement::from(setting, "a");
  EXPECT_EQ(a.outcomes, (std::vector<DemoOutcome>{DemoOutcome::noAnswer, DemoOutcome::click}));
  EXPECT_EQ(a.showSeconds, 3);
  EXPECT_EQ(a.loadSeconds, 0);  // its own entry only: "*" is not merged in
  // Has no entry and so takes "*". The title still uses the requested key, giving "demo other".
  QFDemoPlacement other = QFDemoPlacement::from(setting, "other");
  EXPECT_EQ(other.loadSeconds, 2.5);
  EXPECT_EQ(other.nativeType, ad::QFAdvEnum::AdvType::banner);
  EXPECT_EQ(other.nativeData.title, "demo other");
  EXPECT_EQ(QFDemoPlacement::from(setting, "many").outcomes, std::vector<DemoOutcome>(32, DemoOutcome::skip));
  EXPECT_EQ(QFDemoPlacement::from(setting, "none").outcomes, std::vector<DemoOutcome>{DemoOutcome::complete});
  // Out-of-range numbers are pulled to the nearest bound, -1 to 0 and 4000 to 3600. A type that is
  // not native and an outcomes value that is not a list fall back to their defaults.
  QFDemoPlacement bad = QFDemoPlacement::from(setting, "bad");
  EXPECT_EQ(bad.loadSeconds, 0);
  EXPECT_EQ(bad.showSeconds, 3600);
  EXPECT_EQ(bad.nativeType, ad::QFAdvEnum::AdvType::embed);
  EXPECT_EQ(bad.outcomes, std::vector<DemoOutcome>{DemoOutcome::complete});
  // Each field is judged alone. The text "2" is not converted to a number, the 2000-byte title is
  // replaced and not cut, the numeric description gives way to the default, and the valid icon is
  // still used.
  QFDemoPlacement text = QFDemoPlacement::from(setting, "text");
  EXPECT_EQ(text.loadSeconds, 0);
  EXPECT_EQ(text.nativeData.title, "demo text");
  EXPECT_EQ(text.nativeData.desc, QFDemoPlacement::kNativeDesc);
  EXPECT_EQ(text.nativeData.icon, "i");
  for (const char* line : {"placement many: \"outcomes\" holds more than 64", "placement many: unknown outcome \"boom\"",
                           "placement none: no known outcome", "placement bad: \"showSeconds\" is outside 0 to 3600",
                           "placement bad: \"nativeType\" is none of embed, banner, inter",
                           "placement text: \"loadSeconds\" is not a number",
                           "placement text: nativeData \"title\" is longer than 1024 bytes"})
    EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, line)) << line;
}

}  // namespace
