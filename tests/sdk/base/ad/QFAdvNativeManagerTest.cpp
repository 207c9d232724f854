/*
 * Native ads run here against a scripted channel: handles made for one key share an item, and with
 * it one load and its data. A test shows handles, plays the channel's part with answer(), and then
 * compares the callback events, the calls the channel received and the JSON results queued for the
 * game. A handle must be shown before answer(), because the load it starts is what leaves a
 * callback under the key. The refresh tests set their config keys before any handle exists and
 * then move time on with runSeconds.
 */
#include <gtest/gtest.h>

#include "sdk/base/QFSdkManager.h"
#include "tests/sdk/base/ad/PlacementFixture.h"

using platform::Json;
using namespace sdk_test;
using ad::QFAdvEnum;
using ad::NativeAd::QFAdvNativeAd;
using ad::NativeAd::QFAdvNativeData;
using ad::NativeAd::QFAdvNativeManager;
using ShowType = ad::NativeAd::QFAdvNativeAdShowType;

namespace {

using V = std::vector<std::string>;

class SdkNativeItems : public PlacementTest {
 protected:
  // Each callback prefixes its event with the given name, so handles sharing a key can be told
  // apart in events. The lambdas hold the fixture pointer, so a handle must not fire after its
  // test has ended.
  std::shared_ptr<QFAdvNativeAd> handle(const std::string& key, const std::string& name,
                                        ShowType showType = ShowType::game,
                                        QFAdvEnum::AdvType type = QFAdvEnum::AdvType::embed) {
    auto h = QFAdvNativeManager::CreateNativeAd<NativeChannel>(key, type, showType);
    h->onShow([this, name] { events.push_back(name + " shown"); });
    h->onError([this, name](const QFError& e) { events.push_back(name + " error " + e.errMsg()); });
    h->onClick([this, name] { events.push_back(name + " clicked"); });
    h->onClose([this, name] { events.push_back(name + " closed"); });
    return h;
  }
  void answer(const std::string& key, std::optional<QFAdvNativeData> data, std::optional<QFError> error = std::nullopt) {
    // at() throws when the key has never been loaded. The callback is copied out first, so a load
    // started while it runs can replace the map entry without destroying the function being
    // executed. The entry stays in place, which lets a test answer again after a timeout.
    auto cb = ChannelScript::get().nativeLoads.at(key);
    cb(data, error);
  }
  static QFAdvNativeData titled(const std::string& title) {
    QFAdvNativeData d;
    d.title = title;
    return d;
  }
  // The results queued for the game so far.
  std::vector<Json> results() const {
    // Reading does not drain the queue: a test can see one result here and two after a further
    // show.
    std::vector<Json> out;
    for (auto& text : QFSDK::Base::QFSdkManager::Instance()->pendingResponses()) out.push_back(platform::codec::parseJson(text));
    return out;
  }
  int loads(const std::string& key) { return ChannelScript::get().count("load " + key); }
  // An SDK-shown handle of key "s" and a game-shown one of key "g", each with its data.
  std::pair<std::shared_ptr<QFAdvNativeAd>, std::shared_ptr<QFAdvNativeAd>> sdkAndGameHandlesShown() {
    auto s = handle("s", "s", ShowType::sdk);
    auto g = handle("g", "g", ShowType::game);
    s->show(Json::object());
    g->show(Json::object());
    answer("s", titled("S"));
    answer("g", titled("G"));
    return {s, g};
  }

  std::vector<std::string> events;
};

// The second show joins the load already running, so one answer serves both handles, yet each gets
// its own event and its own result carrying the advId it was shown with.
TEST_F(SdkNativeItems, TwoHandlesShownDuringOneLoadAreAnsweredInTheOrderTheyAsked) {
  auto a = handle("k", "a");
  auto b = handle("k", "b");
  a->show(Json{{"advId", "a1"}});
  b->show(Json{{"advId", "b1"}});
  EXPECT_EQ(calls(), (V{"init k", "load k"}));
  answer("k", titled("T"));
  EXPECT_EQ(events, (V{"a shown", "b shown"}));
  auto r = results();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0]["data"]["advId"], "a1");
  EXPECT_EQ(r[1]["data"]["advId"], "b1");
  EXPECT_EQ(ChannelScript::get().count("show k"), 1);  // the channel hears of the first display only
  // This line is logged although the load succeeded, so its presence alone does not mean a
  // failure.
  EXPECT_TRUE(logs.contains("QFSDK/bannerAd/QFNativeItem: onLoad err:"));
}

TEST_F(SdkNativeItems, HandleShownWhileTheGameDisplaysTheDataGetsItAtOnce) {
  auto a = handle("k", "a");
  a->show(Json::object());
  answer("k", titled("T"));
  auto b = handle("k", "b");
  b->show(Json{{"advId", "b1"}});
  EXPECT_EQ(events, (V{"a shown", "b shown"}));  // answered inside the show: no load
  EXPECT_EQ(loads("k"), 1);
  EXPECT_EQ(ChannelScript::get().count("show k"), 1);
  EXPECT_EQ(results().back()["data"]["nativeData"]["title"], "T");
}

// The first check, at 15.5 seconds, lies just under the configured interval of 16, and the second,
// at 16.5, just over it. Handle g passes the same moment without a reload and is still at one load
// after 26.5 seconds.
TEST_F(SdkNativeItems, DataShownOnlyBySdkHandlesReloadsWhenItsTimeIsUpAndAGameHandleBlocksThat) {
  setKeys({{"i_sdk_native_autoRefresh_mode", 1},
           {"i_sdk_native_autoRefresh_intervals", 16},
           {"i_sdk_adv_native_life_time", 15000}});
  auto [s, g] = sdkAndGameHandlesShown();
  runSeconds(15.5f);
  EXPECT_EQ(loads("s"), 1);  // display time left
  runSeconds(1.0f);
  EXPECT_EQ(loads("s"), 2);  // used up: reloaded under the SDK's own display
  runSeconds(10.0f);
  EXPECT_EQ(loads("g"), 1);  // never replaced while the game draws it
  // Closing removes the only game-shown handle, so the overdue reload follows within the next
  // second.
  g->close();
  runSeconds(1.0f);
  EXPECT_EQ(loads("g"), 2);
}

// Both clicks reach the callbacks, but only the data shown by the SDK is loaded again, about three
// seconds after the first display. The game's data stays because replacing it would change what
// the game is drawing.
TEST_F(SdkNativeItems, ClickReloadsAtTheNextTickInsideTheCooldownUnlessTheGameDisplaysTheData) {
  setKeys({{"i_sdk_native_autoRefresh_mode", 1}});
  auto [s, g] = sdkAndGameHandlesShown();
  runSeconds(2.05f);
  s->click();
  g->click();
  EXPECT_EQ(events, (V{"s shown", "g shown", "s clicked", "g clicked"}));
  EXPECT_EQ(ChannelScript::get().count("click s"), 1);
  runSeconds(1.0f);
  EXPECT_EQ(loads("s"), 2);
  EXPECT_EQ(loads("g"), 1);
}

// The second show falls into the running load and the third comes after the answer; both are
// dropped because the handle is already showing.
TEST_F(SdkNativeItems, SecondShowOfAShowingHandleSendsNothing) {
  auto a = handle("k", "a");
  a->show(Json::object());
  a->show(Json::object());
  answer("k", titled("T"));
  a->show(Json::object());
  EXPECT_EQ(results().size(), 1u);
  EXPECT_EQ(loads("k"), 1);
  a->close();
  a->show(Json::object());  // shown again after its close: the same data, at once
  EXPECT_EQ(results().size(), 2u);
  EXPECT_EQ(events, (V{"a shown", "a closed", "a shown"}));
}

TEST_F(SdkNativeItems, ResultNamesTheHandlesAdTypeAndAFailureCarriesNullTexts) {
  auto inter = handle("i", "i", ShowType::game, QFAdvEnum::AdvType::inter);
  inter->show(Json{{"advId", "i1"}, {"tag", "t"}, {"userData", "u"}});
  QFAdvNativeData d = titled("T");
  d.adSource = "net";
  answer("i", d);
  auto banner = handle("b", "b", ShowType::game, QFAdvEnum::AdvType::banner);
  banner->show(Json{{"advId", "b1"}});
  answer("b", std::nullopt, QFError(0, "no fill"));
  auto r = results();
  ASSERT_EQ(r.size(), 2u);
  // The whole text is compared, so field order is part of what the game receives. Texts the
  // channel left unset appear as null instead of being omitted.
  EXPECT_EQ(platform::codec::dumpJson(r[0]),
            R"({"cmd":"/c/openNativeAdvResult","data":{"code":1,"msg":"播放成功","userData":"u","advId":"i1","tag":"t",)"
            R"("nativeType":"inter","nativeData":{"title":"T","desc":null,"icon":null,"url":null,"targetTitle":null,)"
            R"("adSource":"net"}}})");
  // With no tag given, the advId "b1" takes its place, and a missing userData becomes an empty
  // string. The error's text is passed on as msg.
  EXPECT_EQ(platform::codec::dumpJson(r[1]),
            R"({"cmd":"/c/openNativeAdvResult","data":{"code":0,"msg":"no fill","userData":"","advId":"b1","tag":"b1",)"
            R"("nativeType":"banner","nativeData":{"title":null,"desc":null,"icon":null,"url":null,"targetTitle":null,)"
            R"("adSource":null}}})");
  // A failed answer leaves the handle showing until it is closed.
  EXPECT_TRUE(banner->showing());
  // Dropped because the handle still counts as showing, so the count stays at the two earlier
  // results.
  banner->show(Json::object());
  EXPECT_EQ(results().size(), 2u);
  banner->close();
  EXPECT_FALSE(banner->showing());
}

TEST_F(SdkNativeItems, LoadWithoutAnAnswerTimesOutAfterTwentySecondsAndALateAnswerIsIgnored) {
  auto a = handle("k", "a");
  a->show(Json::object());
  // 19.9 seconds stay below the limit and the next 0.2 pass it. The timeout itself sends the one
  // result; the late answer neither adds a second nor leaves data in the item.
  runSeconds(19.9f);
  EXPECT_TRUE(events.empty());
  runSeconds(0.2f);
  EXPECT_EQ(events, V{"a error 加载超时"});
  answer("k", titled("late"));
  EXPECT_EQ(events, V{"a error 加载超时"});
  EXPECT_FALSE(QFAdvNativeManager::Instance().item("k")->inUseData.has_value());
  EXPECT_EQ(results().size(), 1u);
}

TEST_F(SdkNativeItems, DestroyForgetsTheItemAndTheHandleDoesNothingAfterwards) {
  auto a = handle("k", "a");
  a->show(Json::object());
  answer("k", titled("T"));
  // Destroying raises no close event, as the unchanged events below show. The old handle stays
  // harmless to call, while a new handle for the key starts over with its own init and load.
  a->destroy();
  EXPECT_EQ(QFAdvNativeManager::Instance().item("k"), nullptr);
  a->show(Json::object());
  a->click();
  EXPECT_EQ(events, V{"a shown"});
  auto b = handle("k", "b");  // a new item for the key
  b->show(Json::object());
  EXPECT_EQ(loads("k"), 2);
  EXPECT_EQ(ChannelScript::get().count("init k"), 2);
}

}  // namespace
