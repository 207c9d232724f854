/*
 * Drives banner placements, and custom ones where they share rules, against a scripted ad channel
 * and a simulated clock. Handles created with the same key work through one item filed in the
 * manager, and that item owns the load, show, cool-down and refresh state. A test creates a
 * handle, lets time pass or answers the channel by hand, then compares two records: the calls the
 * channel received and the events the handle heard. With autoAnswer set the channel answers
 * without help, so answerLoad and answerShow are used where the moment of the answer matters.
 */
#include <gtest/gtest.h>

#include "tests/sdk/base/ad/PlacementFixture.h"

using platform::Json;
using namespace sdk_test;
using ad::BannerAd::QFAdvBannerManager;
using ad::CustomAd::QFAdvCustomManager;

namespace {

using V = std::vector<std::string>;

// What a banner handle heard.
struct Heard {
  std::vector<std::string> events;
  // The callbacks capture this, so a Heard must stay in place and outlive the handle it is
  // attached to. The tests declare it before the handle for that reason.
  void attach(ad::BannerAd::QFAdvBannerAd& h) {
    h.onShow([this] { events.push_back("shown"); });
    h.onError([this](const QFError& e) { events.push_back("error " + e.errMsg()); });
    h.onClick([this] { events.push_back("clicked"); });
    h.onClose([this] { events.push_back("closed"); });
  }
};

class SdkBannerItems : public PlacementTest {
 protected:
  // Observers are attached before the handle is returned, so even a show that is answered within
  // its own call is recorded.
  std::shared_ptr<ad::BannerAd::QFAdvBannerAd> banner(const std::string& key, Heard& heard) {
    auto h = QFAdvBannerManager::CreateBannerAd<BannerChannel>(key);
    heard.attach(*h);
    return h;
  }
  std::shared_ptr<ad::BannerAd::QFBannerItem> item(const std::string& key) {
    return QFAdvBannerManager::Instance().item(key);
  }
};

// The setting is in milliseconds and is cut down to whole seconds before the floor applies: 16999
// gives 16, while 5000 gives 5 and is raised to 15. Even -1 ends at the floor, but null counts as
// no setting and gives the default of 30.
TEST_F(SdkBannerItems, RequestCooldownIsInWholeSecondsWithAFloorOfFifteen) {
  Heard heard;
  auto b = banner("k", heard);
  auto c = QFAdvCustomManager::CreateCustomAd<CustomChannel>("k");
  struct Case {
    Json value;
    int expected;
  } cases[] = {{5000, 15}, {16999, 16}, {15000, 15}, {45000, 45}, {-1, 15}, {nullptr, 30}};
  for (auto& k : cases) {
    // Both items already exist when the setting changes, so this also shows that the cool-down is
    // worked out on each call and not stored when the item is made.
    setKeys({{"i_sdk_adv_banner_cd", k.value}, {"i_sdk_adv_custom_cd", k.value}});
    EXPECT_EQ(item("k")->requestCD(), k.expected) << k.value;
    EXPECT_EQ(QFAdvCustomManager::Instance().item("k")->requestCD(), k.expected) << "custom " << k.value;
  }
}

TEST_F(SdkBannerItems, ShowDuringALoadJoinsItAndAnotherHandleOfTheKeyIsRefused) {
  // Mode 1 lets the item's tick load by itself. Without it there would be no load under way for
  // the first show to join.
  setKeys({{"i_sdk_banner_autoRefresh_mode", 1}});
  Heard first, second;
  auto a = banner("k", first);
  runSeconds(1.05f);  // the tick starts a load: nothing is loaded yet
  ASSERT_EQ(calls(), (V{"init k", "load k"}));
  a->show(Json{{"advId", "k"}});
  auto b = banner("k", second);
  b->show(Json{{"advId", "k"}});
  // The second handle is refused with "already playing" although nothing is on screen yet: a
  // pending show of the first handle is enough to hold the key.
  EXPECT_EQ(second.events, V{"error 正在播放中"});
  EXPECT_EQ(ChannelScript::get().count("load k"), 1);  // joined, not loaded again
  answerLoad("k");
  ASSERT_EQ(calls().back(), "show k x:0.5 y:0 width:1 height:1");
  answerShow("k");
  EXPECT_EQ(first.events, V{"shown"});
  EXPECT_TRUE(logs.contains("QFSDK/bannerAd/QFAdvBannerManager: Init"));
  EXPECT_TRUE(logs.contains("QFSDK/bannerAd/QFBannerItem: allowLoad:true,isShowing:false,rmRequestTime:0"));
}

TEST_F(SdkBannerItems, LoadAnsweredAfterItsTimeOutIsIgnored) {
  Heard heard;
  auto a = banner("k", heard);
  a->show(Json::object());
  // The load limit lies between 19.9 and 20.1 seconds. Nothing may be reported before it, and the
  // time-out error comes once, even though the channel answers later.
  runSeconds(19.9f);
  EXPECT_TRUE(heard.events.empty());
  runSeconds(0.2f);
  EXPECT_EQ(heard.events, V{"error 加载超时"});
  answerLoad("k");  // the network answers at last
  EXPECT_FALSE(item("k")->loadSuccess);
  EXPECT_EQ(ChannelScript::get().count("show k x:0.5 y:0 width:1 height:1"), 0);
  EXPECT_EQ(heard.events, V{"error 加载超时"});
}

TEST_F(SdkBannerItems, RectangleComesFromTheRequestThenItsTagThenItsAdvIdThenTheFallback) {
  // The banner settings hold one partial rectangle per tag or ad id, with "*" as the fallback.
  // Sources are not merged: the first one found supplies the rectangle, and fields it lacks come
  // from the defaults. Entry "a" has x 0.7 alone and so yields y 0, width 1, height 1.
  setKeys({{"t_sdk_adv_banner_tags_style_setting",
            {{"t", {{"x", 0.1}, {"y", 0.2}, {"width", 0.3}, {"height", 0.4}}}, {"a", {{"x", 0.7}}}, {"*", {{"y", 0.9}}}}},
           {"t_sdk_adv_custom_args_style_setting", {{"c1", {{"x", 0.3}}}, {"*", {{"width", 0.5}}}}}});
  struct Case {
    Json data;
    const char* expected;
  } cases[] = {
      {{{"layout", {{"x", 0.05}}}, {"tag", "t"}}, "x:0.05 y:0 width:1 height:1"},
      {{{"tag", "t"}, {"advId", "a"}}, "x:0.1 y:0.2 width:0.3 height:0.4"},
      {{{"advId", "a"}}, "x:0.7 y:0 width:1 height:1"},
      {{{"advId", "zz"}}, "x:0.5 y:0.9 width:1 height:1"},
      {{{"layout", "not an object"}, {"advId", "a"}}, "x:0.7 y:0 width:1 height:1"},
  };
  // The placement key passed first plays no part for banners. In the last case the layout is not
  // an object, so it is passed over and the ad id decides.
  for (auto& c : cases)
    EXPECT_EQ(ad::BannerAd::Kind::chooseStyle("ignored", c.data).ToString(), c.expected) << c.data;
  // A custom ad reads its own placement key only.
  EXPECT_EQ(ad::CustomAd::Kind::chooseStyle("c1", {{"layout", {{"x", 0.9}}}, {"tag", "t"}}).ToString(),
            "x:0.3 y:1 width:0 height:0");
  EXPECT_EQ(ad::CustomAd::Kind::chooseStyle("zz", Json::object()).ToString(), "x:0 y:1 width:0.5 height:0");
  // A default Style has height 0, whereas a banner rectangle from chooseStyle falls back to height
  // 1. The two defaults are not interchangeable.
  EXPECT_EQ(ad::BannerAd::Style{}.ToString(), "x:0.5 y:0 width:1 height:0");
  EXPECT_TRUE(logs.contains("QFSDK/bannerAd/QFAdvBannerManager: this.channelBannerStyle[tag]:{\"x\":0.7}"));
  EXPECT_TRUE(logs.contains("QFSDK/customAd/QFAdvCustomManager: this.channelCustomStyle[*]:{\"width\":0.5}"));

  // The channel is handed the chosen rectangle.
  ChannelScript::get().autoAnswer = true;
  auto h = QFAdvCustomManager::CreateCustomAd<CustomChannel>("c1");
  // The ad id in the request has no effect here: the rectangle in the show call is the one stored
  // under the placement key c1.
  h->show(Json{{"advId", "ignored"}});
  EXPECT_EQ(calls(), (V{"init c1", "load c1", "show c1 x:0.3 y:1 width:0 height:0"}));
}

TEST_F(SdkBannerItems, ClickAllowsALoadInsideTheCooldownAndReachesTheShowingHandle) {
  setKeys({{"i_sdk_banner_autoRefresh_mode", 1}});
  ChannelScript::get().autoAnswer = true;
  Heard heard;
  auto a = banner("k", heard);
  a->show(Json::object());
  runSeconds(3.05f);
  EXPECT_FALSE(item("k")->allowLoad());  // loaded, shown, inside its cool-down
  EXPECT_EQ(ChannelScript::get().count("load k"), 1);
  // Calls the click callback the channel holds for this key, as the network would. The lookup
  // throws if none was registered, so the banner has to be shown first.
  ChannelScript::get().clicks.at("k")();
  EXPECT_EQ(heard.events, (V{"shown", "clicked"}));
  EXPECT_TRUE(item("k")->allowLoad());
  runSeconds(1.0f);
  EXPECT_EQ(ChannelScript::get().count("load k"), 2);  // replaced at the next tick
}

TEST_F(SdkBannerItems, AutoRefreshReplacesAShownBannerEveryMaxOfIntervalsAndCooldown) {
  struct Case {
    int intervals, cdMs, period;
  } cases[] = {{10, 20000, 20}, {25, 15000, 25}};
  // The longer of the two settings wins: 10 s against 20000 ms gives 20, and 25 s against 15000 ms
  // gives 25. The script is reset and the key is new in each round, so counts from the first round
  // cannot leak into the second.
  for (auto& c : cases) {
    ChannelScript::get() = ChannelScript{};
    ChannelScript::get().autoAnswer = true;
    std::string key = "k" + std::to_string(c.period);
    setKeys({{"i_sdk_banner_autoRefresh_mode", 1},
             {"i_sdk_banner_refresh_intervals", c.intervals},
             {"i_sdk_adv_banner_cd", c.cdMs}});
    Heard heard;
    auto a = banner(key, heard);
    a->show(Json::object());
    std::vector<int> loadSeconds;
    for (int s = 1; s <= 2 * c.period + 1; ++s) {
      // The first load happened inside show, before this loop, so only replacements are listed.
      // For a period of 20 the loop runs 41 seconds and expects loads in seconds 20 and 40.
      int before = ChannelScript::get().count("load " + key);
      runSeconds(1.0f);
      if (ChannelScript::get().count("load " + key) > before) loadSeconds.push_back(s);
    }
    EXPECT_EQ(loadSeconds, (std::vector<int>{c.period, 2 * c.period})) << c.intervals << " s, " << c.cdMs << " ms";
    a->destroy();
  }
}

TEST_F(SdkBannerItems, LoadedBannerIsShownAgainAndReplacedOnceNoShowsAreLeftAndTheCooldownEnds) {
  setKeys({{"i_sdk_adv_banner_cd", 15000}, {"i_sdk_banner_autoRefresh_mode", 1}});
  ChannelScript::get().autoAnswer = true;
  Heard heard;
  auto a = banner("k", heard);
  for (int i = 0; i < 3; ++i) {
    a->show(Json::object());
    a->close();
  }
  // One loaded banner serves every show while its show time lasts, beyond its two counted shows.
  EXPECT_EQ(ChannelScript::get().count("load k"), 1);
  EXPECT_EQ(ChannelScript::get().count("show k x:0.5 y:0 width:1 height:1"), 3);
  EXPECT_EQ(heard.events, (V{"shown", "closed", "shown", "closed", "shown", "closed"}));
  // Ends half a second inside the 15-second cool-down, so that the next second carries the clock
  // across the limit and includes a tick.
  runSeconds(14.5f);
  EXPECT_EQ(ChannelScript::get().count("load k"), 1);
  runSeconds(1.0f);  // not shown, no shows left, cool-down over: the tick loads a new one
  EXPECT_EQ(ChannelScript::get().count("load k"), 2);
}

TEST_F(SdkBannerItems, ItemClosedWhileTheChannelIsShowingClosesItAgainOnItsAnswer) {
  Heard heard;
  auto a = banner("k", heard);
  a->show(Json::object());
  answerLoad("k");
  // The show is still unanswered at this point. The handle hears the close at once, and the
  // channel's late success leads to a second close call instead of a shown event; otherwise the
  // banner would stay up with nobody owning it.
  a->close();
  EXPECT_EQ(calls().back(), "close k");
  answerShow("k");
  EXPECT_EQ(calls(), (V{"init k", "load k", "show k x:0.5 y:0 width:1 height:1", "close k", "close k"}));
  EXPECT_EQ(heard.events, V{"closed"});
}

TEST_F(SdkBannerItems, FailedLoadOrShowIsAnsweredWithItsError) {
  Heard heard;
  auto a = banner("k", heard);
  a->show(Json::object());
  answerLoad("k", QFError(0, "no fill"));
  EXPECT_EQ(heard.events, V{"error no fill"});
  a->show(Json::object());  // the cool-down holds the next load back: the stored error answers
  EXPECT_EQ(heard.events, (V{"error no fill", "error no fill"}));
  // The default cool-down is 30 seconds. Past it, show starts a real load again instead of
  // repeating the stored error.
  runSeconds(30.1f);
  a->show(Json::object());
  answerLoad("k");
  answerShow("k", QFError(0, "cannot show"));
  EXPECT_EQ(heard.events.back(), "error cannot show");
  // A failed show also gives up the loaded banner, so it is not offered to a later show.
  EXPECT_FALSE(item("k")->loadSuccess);
}

TEST_F(SdkBannerItems, DestroyedItemAnswersTheOtherHandlesOfItsKeyWithUnknownError) {
  ChannelScript::get().autoAnswer = true;
  Heard first, second;
  auto a = banner("k", first);
  auto b = banner("k", second);
  a->show(Json::object());
  a->destroy();
  EXPECT_EQ(calls(), (V{"init k", "load k", "show k x:0.5 y:0 width:1 height:1", "close k", "destroy k"}));
  EXPECT_EQ(item("k"), nullptr);
  // The second handle still refers to the destroyed item, so its show is answered with an error
  // and makes no new item. Only creating a handle does that.
  b->show(Json::object());
  EXPECT_EQ(second.events, V{"error 未知错误"});
  a->show(Json::object());  // a destroyed handle ignores shows
  EXPECT_EQ(first.events, V{"shown"});
  EXPECT_EQ(calls().size(), 5u);  // the released channel is not called again
  // A new handle of the key makes a new item.
  Heard third;
  auto c = banner("k", third);
  c->show(Json::object());
  EXPECT_EQ(third.events, V{"shown"});
  EXPECT_EQ(ChannelScript::get().count("init k"), 2);
  // Removal from the manager must go by the item and not by the key alone, since the key now
  // belongs to the newer item.
  b->destroy();  // the stale handle's destroy leaves the new item filed
  EXPECT_NE(item("k"), nullptr);
}

}  // namespace
