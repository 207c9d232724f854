/*
 * Scripted ad objects are taken through their whole life here: set-up, load, open, show, click,
 * close and failure. A test builds slots with startWithSlots, asks for an ad with request(), and
 * then plays the network's part on the object that made() returns. The outcome is read from the
 * answers to the requester, the stored statistics records and the script's logs of loads and
 * opens. Script settings such as manualLoads are filled in before startWithSlots, since building
 * the slots can already start loads.
 */
#include <gtest/gtest.h>

#include "sdk/base/ad/QFAdvExpManager.h"
#include "tests/sdk/base/ad/AdFixture.h"

using platform::Json;
using namespace sdk_test;
using ad::QFAdvEnum;
using LoadType = QFAdvEnum::LoadType;
using State = ad::QFAdvItem::ItemState;

namespace {

using V = std::vector<std::string>;

class SdkAdObjects : public AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    config["i_sdk_bulkstat_mode"] = 1;  // the objects' records are stored
  }
  // One slot per ad id over one template, each of the given class and placements.
  void startWithSlots(std::vector<std::pair<std::string, Json>> templates) {
    // The id serves as both template key and slot key, so request(id) reaches exactly that
    // template. For example, "video" yields templates.video and an advSlots.video whose slot lists
    // "video".
    Json t = Json::object(), slots = Json::object();
    for (auto& [id, tpl] : templates) {
      t[id] = tpl;
      slots[id] = slot({id});
    }
    startWith({{"templates", t}, {"advSlots", slots}});
  }
  // "<type> <advId>" (with ":<failMsg>" when there is one) of each record of the placement.
  V recordsOf(const std::string& arg) {
    // Records keep their stored order, so comparisons also check the sequence of events. The advId
    // is the id that was requested, which shows which request a shared object was serving.
    V out;
    for (auto& r : storedAdRecords())
      if (r.arg == arg) out.push_back(r.type + " " + r.advId + (r.failMsg.empty() ? "" : ":" + r.failMsg));
    return out;
  }
  ScriptAd& made(const std::string& arg) {
    ScriptAd* o = object(arg);
    // EXPECT is used because gtest's ASSERT macros work only in functions returning void. The
    // placement is added to the message to show which object was absent.
    EXPECT_NE(o, nullptr) << arg;
    return *o;
  }
};

// Showing a video gives only playStart; the answer waits for the close. A plain close adds
// playCompletion and success, while a skip before it turns the same close into a failure. The
// requester and the statistics then get different texts: the answer says the ad was closed, the
// record says it was skipped.
TEST_F(SdkAdObjects, VideoUnderAShowTemplateRecordsPlayStartThenRewardsOnlyOnACloseWithoutSkip) {
  startWithSlots({{"video", videoTemplate({"v1"})}, {"skipped", videoTemplate({"v2"})}});
  request("video");
  made("v1").show();
  EXPECT_TRUE(answers.empty());  // shown, not yet rewarded
  EXPECT_EQ(recordsOf("v1"), (V{"branchAdvRequest video", "playStart video"}));
  made("v1").closeByNetwork();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, State::success);
  EXPECT_EQ(recordsOf("v1"), (V{"branchAdvRequest video", "playStart video", "playCompletion video", "success video"}));

  request("skipped");
  made("v2").show();
  made("v2").skip();
  made("v2").closeByNetwork();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].state, State::fail);
  EXPECT_EQ(answers[1].errors.back(), "广告已经关闭");
  EXPECT_EQ(recordsOf("v2"), (V{"branchAdvRequest skipped", "playStart skipped", "failed skipped:跳过了广告"}));
  auto all = storedAdRecords();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().advertiser, "script");
  EXPECT_EQ(all.back().adType, "video");
}

// An interstitial has no reward to wait for, so it succeeds on show. The second click and the
// close add no records.
TEST_F(SdkAdObjects, InterstitialRecordsSuccessOnShowAndItsClicksOnce) {
  startWithSlots({{"inter", interTemplate({"i1"})}});
  request("inter");
  made("i1").show();
  made("i1").click();
  made("i1").click();
  made("i1").closeByNetwork();
  EXPECT_EQ(recordsOf("i1"), (V{"branchAdvRequest inter", "success inter", "clicked inter"}));
  auto all = storedAdRecords();
  EXPECT_EQ(all.back().adType, "interstitial");
}

// A class that supports one load type gets that type whatever was asked. One that supports both
// follows the request, where asking for both gives preload and asking for none gives ordinary.
TEST_F(SdkAdObjects, LoadTypeFollowsWhatTheClassSupports) {
  struct Case {
    LoadType supported, asked, expected;
  } cases[] = {
      {LoadType::both, LoadType::both, LoadType::preload},         {LoadType::both, LoadType::preload, LoadType::preload},
      {LoadType::both, LoadType::ordinary, LoadType::ordinary},    {LoadType::both, LoadType::none, LoadType::ordinary},
      {LoadType::ordinary, LoadType::preload, LoadType::ordinary}, {LoadType::ordinary, LoadType::both, LoadType::ordinary},
      {LoadType::preload, LoadType::ordinary, LoadType::preload},
  };
  for (auto& c : cases) {
    AdScript::get().supports["a"] = c.supported;
    // This local hides the fixture's made() helper; the object comes straight from the registry,
    // without slots or an owner.
    auto made = ad::QFAdvRegistry::makeObject(kVideoClass, "a", c.asked);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->loadType(), c.expected) << QFAdvEnum::name(c.supported) << " asked " << QFAdvEnum::name(c.asked);
  }
}

TEST_F(SdkAdObjects, PreloadedObjectRefusesWithItsLoadErrorAndRetriesAfterTwentySeconds) {
  // Keeps the load pending until the test reports its result. It has to be set before the slots
  // are built, because a preloaded object starts loading during set-up.
  AdScript::get().manualLoads = {"p1"};
  Json t = videoTemplate({"p1"});
  t["loadTypes"] = Json::array({3});
  startWithSlots({{"pre", t}});
  ScriptAd& p = made("p1");
  EXPECT_EQ(p.loadType(), LoadType::preload);
  EXPECT_EQ(AdScript::get().loads, V{"p1"});  // loading since it was set up
  request("pre");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].errors.front(), "该广告对象未准备好");

  // From here the refusal carries the network's own text instead of the general "not ready" one.
  p.qf_loadFailed(QFSDK::Tools::QFError(0, "no fill"));
  request("pre");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].errors.front(), "no fill");
  EXPECT_EQ(recordsOf("p1"), (V{"branchAdvRequest pre", "failed pre:该广告对象未准备好", "branchAdvRequest pre",
                                "failed pre:no fill"}));  // the idle load's events post nothing

  // The retry is timed from the failure: after 19.5 seconds there is still one load, after 20.5
  // there are two.
  runSeconds(19.5f);
  EXPECT_EQ(AdScript::get().loads.size(), 1u);
  runSeconds(1.0f);
  EXPECT_EQ(AdScript::get().loads, (V{"p1", "p1"}));
  p.qf_loadSuccess();
  request("pre");
  EXPECT_EQ(journal(), V{"open p1"});
  EXPECT_TRUE(p.isPlaying());
}

// For an ordinary object the request itself starts the load, and the open waits for its success.
// When o1 fails, the same request moves on to o2, without a second request() by the test.
TEST_F(SdkAdObjects, OrdinaryObjectLoadsOnOpenAndPlaysWhenTheLoadSucceeds) {
  AdScript::get().unready = {"o1", "o2"};
  AdScript::get().manualLoads = {"o1", "o2"};
  startWithSlots({{"ord", interTemplate({"o1", "o2"})}});
  request("ord");
  EXPECT_EQ(AdScript::get().loads, V{"o1"});
  EXPECT_TRUE(made("o1").loadWillShow());
  EXPECT_TRUE(journal().empty());
  made("o1").qf_loadFailed(QFSDK::Tools::QFError(0, "no fill"));
  // The failed load fails the show: the template goes on with the next object.
  EXPECT_FALSE(made("o1").isPlaying());
  EXPECT_TRUE(made("o1").isLoaded());  // an ordinary object always counts as loaded
  EXPECT_EQ(AdScript::get().loads, (V{"o1", "o2"}));
  made("o2").qf_loadSuccess();
  EXPECT_EQ(journal(), V{"open o2"});
  // The show's failure is recorded before the load's failure, both with the same text. o2 ends at
  // loadAdvSuccess because it is opened but never shown in this test.
  EXPECT_EQ(recordsOf("o1"), (V{"branchAdvRequest ord", "loadAdvRequest ord", "failed ord:no fill",
                                "loadAdvFailed ord:no fill"}));
  EXPECT_EQ(recordsOf("o2"), (V{"branchAdvRequest ord", "loadAdvRequest ord", "loadAdvSuccess ord"}));
}

TEST_F(SdkAdObjects, RefusalsNameTheirReasonAndDescribeTheRequestBeingOpened) {
  AdScript::get().unconfigured = {"u1"};
  config["i_sdk_adv_inter_launch_cd"] = 600000;
  startWithSlots({{"first", videoTemplate({"b1"})},
                  {"second", videoTemplate({"b1"})},
                  {"unset", videoTemplate({"u1"})},
                  {"early", interTemplate({"e1"})}});
  request("first");  // b1 plays it
  request("second");
  request("unset");
  request("early");
  // Four requests give three answers: "first" is still playing, so answers[0] belongs to "second".
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].errors.front(), "该广告对象正在播放中");
  EXPECT_EQ(answers[1].errors.front(), "该广告对象未初始化好");
  EXPECT_EQ(answers[2].errors.front(), "该广告对象暂时不允许播放");
  EXPECT_EQ(recordsOf("b1"), (V{"branchAdvRequest first", "branchAdvRequest second", "failed second:该广告对象正在播放中"}));
  // The record's text for an object that is not set up differs slightly from the answer's, so the
  // two strings cannot be swapped.
  EXPECT_EQ(recordsOf("u1"), (V{"branchAdvRequest unset", "failed unset:广告对象未初始化好"}));
  EXPECT_EQ(recordsOf("e1"), (V{"branchAdvRequest early", "failed early:该广告对象暂时不允许播放"}));
  EXPECT_EQ(made("b1").dele.lock()->advItem->advId, "first");  // a refusal leaves the object's request alone
}

TEST_F(SdkAdObjects, ShowFailureFreesTheObjectForTheNextRequest) {
  startWithSlots({{"inter", interTemplate({"i1"})}});
  request("inter");
  // The failure has to clear the playing state. Otherwise the second request would be refused as
  // already playing and the journal would hold a single open.
  made("i1").fail("broken");
  EXPECT_FALSE(made("i1").isPlaying());
  ASSERT_EQ(answers.size(), 1u);
  request("inter");
  EXPECT_EQ(journal(), (V{"open i1", "open i1"}));
  EXPECT_EQ(recordsOf("i1"), (V{"branchAdvRequest inter", "failed inter:broken", "branchAdvRequest inter"}));
}

TEST(SdkAdObjectsTypes, StatisticsNameInterEmbedAndIntervideoTheirOwnWay) {
  struct Case {
    QFAdvEnum::AdvType type;
    const char* expected;
  } cases[] = {{QFAdvEnum::AdvType::inter, "interstitial"}, {QFAdvEnum::AdvType::embed, "embedded"},
               {QFAdvEnum::AdvType::intervideo, "fullscreen"}, {QFAdvEnum::AdvType::video, "video"},
               {QFAdvEnum::AdvType::banner, "banner"}};
  for (auto& c : cases) {
    ScriptAd a("a", LoadType::ordinary, c.type);
    EXPECT_EQ(a.statisAdvType(), c.expected);
  }
}

TEST(SdkAdObjectsOwners, ObjectsAreSetUpOnceBothThemselvesAndTheirOwnerAreReady) {
  // No fixture is used here, so the shared script is reset by hand; set-ups left from an earlier
  // test would otherwise show in inits.
  AdScript::get() = AdScript{};
  ad::QFAdvRegistry::addObject<ScriptVideoAd>(kVideoClass);
  auto owner = std::make_shared<ScriptAdOwner>();
  auto early = ad::QFAdvRegistry::makeObject(kVideoClass, "early", LoadType::ordinary);
  // Binding before the owner is configured only files the object. Its set-up happens later, inside
  // create().
  owner->bindSubAdvObject(early);
  EXPECT_TRUE(AdScript::get().inits.empty());  // the owner is not configured yet
  owner->create();  // configures the owner: filed objects are set up
  EXPECT_EQ(AdScript::get().inits, V{"early"});
  EXPECT_TRUE(early->configSuccess());
  owner->bindSubAdvObject(ad::QFAdvRegistry::makeObject(kVideoClass, "late", LoadType::ordinary));
  EXPECT_EQ(AdScript::get().inits, (V{"early", "late"}));  // bound after the configure: at once
  owner->bindSubAdvObject(ad::QFAdvRegistry::makeObject(kVideoClass, "late", LoadType::ordinary));
  EXPECT_EQ(AdScript::get().inits, (V{"early", "late"}));  // the second of a placement is dropped
  // The registry outlives the test, so the class is taken out again.
  ad::QFAdvRegistry::removeObject(kVideoClass);
}

}  // namespace
