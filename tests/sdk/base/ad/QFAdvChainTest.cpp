/*
 * Checks how ad events travel through a chain of linked delegates, first on bare links and then
 * through the ad manager with scripted ads. An event set on the lowest link moves up link by link,
 * while close and click commands move down to the first link that has an action. Whether and when
 * a reward is given depends on the reward type of the lowest link, and it is given at most once.
 * In the manager tests the top link turns those events into one answer per request and decides
 * when the ad id becomes free for the next request.
 */
#include <gtest/gtest.h>

#include "sdk/base/QFConfig.h"
#include "sdk/base/ad/QFAdvAD.h"
#include "sdk/base/ad/QFAdvExpManager.h"
#include "sdk/tools/QFTools.h"
#include "tests/sdk/base/ad/AdFixture.h"

using platform::Json;
using namespace sdk_test;
using ad::QFAdvDelegate;
using ad::QFAdvEnum;
using State = ad::QFAdvItem::ItemState;

namespace {

// A chain of bare links, top first, each bound under the one before; every observer records.
struct Chain {
  // The observers capture this, so a Chain must not be copied or moved after construction. All
  // links share one item and have no actions, which leaves just the passing on of events to be
  // seen.
  explicit Chain(int n) {
    auto item = std::make_shared<ad::QFAdvItem>("c", Json::object());
    for (int i = 0; i < n; ++i) {
      auto link = std::make_shared<QFAdvDelegate>(item, nullptr, nullptr, nullptr);
      std::string name = "L" + std::to_string(i);
      link->onShow = [this, name] { events.push_back("show " + name); };
      link->onClick = [this, name] { events.push_back("click " + name); };
      link->onReward = [this, name] { events.push_back("reward " + name); };
      link->onClose = [this, name](bool user) { events.push_back("close " + name + (user ? " user" : "")); };
      // The reference to the upper link is weak, so binding alone does not keep that link alive.
      // The vector holds a shared owner of every link.
      if (!links.empty()) link->bindSupDele(links.back());
      links.push_back(link);
    }
  }
  std::shared_ptr<QFAdvDelegate> bottom() const { return links.back(); }
  std::vector<std::shared_ptr<QFAdvDelegate>> links;
  std::vector<std::string> events;
};

using V = std::vector<std::string>;

// No reward type is set here, and the leaf then rewards on show. The show reaches the top before
// the first reward is sent, so an observer above sees the ad as shown when its reward arrives.
TEST(SdkAdChainLinks, ShowMarksUpwardsThenRewardsOnceFromAShowLeaf) {
  Chain c(3);
  c.bottom()->setIsShowed(true);
  EXPECT_EQ(c.events, (V{"show L2", "show L1", "show L0", "reward L2", "reward L1", "reward L0"}));
  c.events.clear();
  // After the reward, further events of the chain reward nobody.
  c.bottom()->setIsClicked(true);
  c.bottom()->setIsClosed(true);
  c.bottom()->setIsReward(true);
  EXPECT_EQ(c.events, (V{"click L2", "click L1", "click L0", "close L2", "close L1", "close L0"}));
}

TEST(SdkAdChainLinks, RewardRulesFollowTheLeafsRewardType) {
  struct Case {
    QFAdvEnum::RewardType type;
    bool skip;
    V expected;
  };
  // The same steps run for each row: show, click, optional skip, close. A click leaf rewards right
  // after the click. A CloseNotSkip leaf rewards when the close arrives but ahead of the close
  // events, and gives nothing if a skip came first.
  const Case cases[] = {
      {QFAdvEnum::RewardType::click, false, {"show L1", "show L0", "click L1", "click L0", "reward L1", "reward L0",
                                             "close L1", "close L0"}},
      {QFAdvEnum::RewardType::CloseNotSkip, false, {"show L1", "show L0", "click L1", "click L0", "reward L1",
                                                    "reward L0", "close L1", "close L0"}},
      {QFAdvEnum::RewardType::CloseNotSkip, true, {"show L1", "show L0", "click L1", "click L0", "close L1",
                                                   "close L0"}},
  };
  for (const auto& k : cases) {
    Chain c(2);
    c.bottom()->rewardType = k.type;
    c.bottom()->setIsShowed(true);
    c.bottom()->setIsClicked(true);
    if (k.skip) c.bottom()->setIsSkiped(true);
    c.bottom()->setIsClosed(true);
    EXPECT_EQ(c.events, k.expected) << QFAdvEnum::name(k.type) << (k.skip ? " skipped" : "");
    // A skip has no observer in this chain, so the flag on the top link is the proof that it
    // travelled up.
    EXPECT_EQ(c.links[0]->isSkiped(), k.skip);
  }
}

TEST(SdkAdChainLinks, FailureStopsAtTheFirstLinkWithAnErrorHandler) {
  Chain c(4);
  std::vector<std::string> handled;
  bool topFailed = false;
  // This handler sits in the middle of the chain. It receives the errors gathered from both links
  // below, its own link is marked as failed, and the failure goes no further. That is what lets a
  // middle layer try another ad without ending the whole request.
  c.links[1]->onError = [&](const std::vector<QFSDK::Tools::QFError>& errs) {
    for (auto& e : errs) handled.push_back(e.errMsg());
  };
  c.links[0]->onError = [&](const std::vector<QFSDK::Tools::QFError>&) { topFailed = true; };
  c.links[2]->addError(QFSDK::Tools::QFError(0, "middle"));
  c.bottom()->addError(QFSDK::Tools::QFError(0, "bottom"));
  c.bottom()->setIsfail(true);
  EXPECT_EQ(handled, (V{"middle", "bottom"}));
  EXPECT_TRUE(c.links[1]->isfail());
  EXPECT_FALSE(c.links[0]->isfail());
  EXPECT_FALSE(topFailed);
}

TEST(SdkAdChainLinks, BindingUnderATakenLinkCutsTheFormerChildOff) {
  // A retry binds a new link under a parent that already has a child. The old child has to lose
  // its way up, or a late event of the abandoned attempt would be taken for one of the new
  // attempt.
  Chain c(2);
  auto former = c.bottom();
  auto item = former->advItem;
  auto next = std::make_shared<QFAdvDelegate>(item, nullptr, nullptr, nullptr);
  next->bindSupDele(c.links[0]);
  EXPECT_EQ(c.links[0]->childDele, next);
  EXPECT_TRUE(former->supDele.expired());
  former->setIsShowed(true);  // a late event of the abandoned attempt
  // The cut-off link still notifies its own observers and rewards itself, but nothing from L0
  // appears in the list.
  EXPECT_EQ(c.events, (V{"show L1", "reward L1"}));
}

TEST(SdkAdChainLinks, CloseAndClickWalkDownToTheFirstActionAndDestroyClearsObservers) {
  auto item = std::make_shared<ad::QFAdvItem>("c", Json::object());
  std::vector<std::string> calls;
  auto top = std::make_shared<QFAdvDelegate>(item, nullptr, nullptr, nullptr);
  // The third argument is the close action and the fourth the click action. The top link has
  // neither, so the commands pass through it to this one.
  auto bottom = std::make_shared<QFAdvDelegate>(
      item, nullptr, [&](const std::shared_ptr<QFAdvDelegate>& l) { calls.push_back(l->isUserClose ? "close user" : "close"); },
      [&](const std::shared_ptr<QFAdvDelegate>&) { calls.push_back("click"); });
  bottom->bindSupDele(top);
  ad::QFAdvAD handle(top);
  handle.close(true);
  handle.click();
  // "close user" shows that the user flag is set on the lower link before its close action runs,
  // so the action can rely on it.
  EXPECT_EQ(calls, (V{"close user", "click"}));
  EXPECT_TRUE(top->isUserClose);
  bool shown = false;
  handle.onShow([&] { shown = true; });
  // After destroy the handle has no link and the top link has no child, so the show below finds no
  // path to the observer.
  handle.destroy();
  EXPECT_EQ(handle.dele, nullptr);
  EXPECT_EQ(top->childDele, nullptr);
  bottom->setIsShowed(true);
  EXPECT_FALSE(shown);
}

class SdkAdChain : public AdTest {
 protected:
  // Sets up three slots with one template each. "ti" and "tc" use the same object i1 and differ in
  // the reward type, so a test can choose between reward on show and reward on click.
  void startWithDefaults() {
    Json clickTpl = interTemplate({"i1"});
    clickTpl["rewardType"] = "click";
    startWith({{"templates", {{"tv", videoTemplate({"v1"})}, {"ti", interTemplate({"i1"})}, {"tc", clickTpl}}},
               {"advSlots", {{"video", slot({"tv"})}, {"inter", slot({"ti"})}, {"clicky", slot({"tc"})}}}});
  }
  double count(const std::string& key) { return ad::QFAdvExpManager::Instance().getStoreValue(key); }
};

TEST_F(SdkAdChain, VideoUnderAShowTemplateRewardsOnACloseWithoutSkipBeforeTheClose) {
  startWithDefaults();
  request("video");
  ScriptAd* v = object("v1");
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->link(), nullptr);
  // A video is not rewarded on show even though its template keeps the default type: its link is
  // switched to CloseNotSkip.
  EXPECT_EQ(v->link()->rewardType, QFAdvEnum::RewardType::CloseNotSkip);
  v->show();
  EXPECT_TRUE(answers.empty());  // a shown video gives no reward yet
  v->closeByNetwork();
  ASSERT_EQ(answers.size(), 1u);
  // Had the close reached the slot first, the answer would be the "closed" failure.
  EXPECT_EQ(answers[0].state, State::success);
  EXPECT_FALSE(busy("video"));
  EXPECT_TRUE(logs.contains("onReward advId:video"));
  EXPECT_TRUE(logs.contains("onClose advId:video isUserClose:false"));
}

TEST_F(SdkAdChain, SkippedVideoFailsAsClosed) {
  startWithDefaults();
  request("video");
  object("v1")->show();
  // The skip must come before the close, because the reward is decided when the close arrives.
  // With no reward given, that close is answered as a failure.
  object("v1")->skip();
  object("v1")->closeByNetwork();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, State::fail);
  EXPECT_EQ(answers[0].errors.back(), "广告已经关闭");
}

TEST_F(SdkAdChain, UserCloseBeforeTheRewardFailsAndAfterItSendsNothing) {
  startWithDefaults();
  request("clicky");
  object("i1")->show();
  // Closes from the outside, by ad id. The command travels down to the object, as the journal
  // shows, and the user's close is counted for the template. As the click this template waits for
  // never came, the request ends as failed.
  ad::QFAdvManager::closeAdv("clicky", true);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, State::fail);
  EXPECT_EQ(answers[0].errors.back(), "广告已经关闭");
  EXPECT_EQ(journal(), (V{"open i1", "close i1"}));
  EXPECT_EQ(count("dtidtc.mcc"), 1);
  EXPECT_FALSE(busy("clicky"));

  request("inter");
  object("i1")->show();  // an interstitial under a show template rewards on show
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].state, State::success);
  EXPECT_TRUE(busy("inter"));  // a success alone does not free the id
  // The reward has already been answered, so this close adds no second answer and just frees the
  // id. Repeating it finds nothing playing and is logged.
  ad::QFAdvManager::closeAdv("inter", true);
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_FALSE(busy("inter"));
  ad::QFAdvManager::closeAdv("inter", true);
  EXPECT_TRUE(logs.contains("该广告位【inter】并未播放广告"));
}

TEST_F(SdkAdChain, FailureAfterTheRewardSendsNothingAndFreesTheId) {
  startWithDefaults();
  request("inter");
  object("i1")->show();
  // The one answer was used up by the reward on show. The failure may therefore not reach the
  // requester, yet it still has to free the id, or the slot would stay blocked.
  object("i1")->fail("late failure");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, State::success);
  EXPECT_FALSE(busy("inter"));
}

TEST_F(SdkAdChain, FailureUnderATemplateRunsOnlyItsHandlerWhileObjectsRemain) {
  startWith({{"templates", {{"t", videoTemplate({"v1", "v2"})}}}, {"advSlots", {{"video", slot({"t"})}}}});
  request("video");
  ASSERT_EQ(journal(), V{"open v1"});
  object("v1")->fail("no fill");
  EXPECT_EQ(journal(), (V{"open v1", "open v2"}));
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(busy("video"));
  // Looks at the top link of the running request. The failure of v1 was handled at the template's
  // level, so the top is not failed and the request goes on with v2.
  auto top = ad::QFAdvManager::Instance().playingADCache.at("video")->dele;
  EXPECT_FALSE(top->isfail());
  EXPECT_EQ(count("dtidt.fc"), 1);
  EXPECT_EQ(count("datypevideo.fc"), 1);
  object("v2")->fail("no fill either");
  ASSERT_EQ(answers.size(), 1u);
  // Errors are collected over the whole request, from the inside out: one for each object, then
  // the template that ran out of objects, then the scheme that ran out of templates.
  EXPECT_EQ(answers[0].errors, (V{"no fill", "no fill either", "该模板 所有广告对象都不可用", "该策略 所有模板都不可用"}));
}

TEST_F(SdkAdChain, ClickReachesTheObjectAndCountsAndUnknownIdsAreLogged) {
  startWithDefaults();
  request("clicky");
  object("i1")->show();
  ad::QFAdvManager::clickAdv("clicky");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, State::success);  // click template: the click rewards
  EXPECT_EQ(count("ttidtc.cc"), 1);
  EXPECT_EQ(count("tatypeinter.cc"), 1);
  ad::QFAdvManager::clickAdv("nobody");
  EXPECT_TRUE(logs.contains("该广告位【nobody】并未播放广告"));
}

TEST_F(SdkAdChain, LateCloseOfAnEndedRequestLeavesTheNextRequestBusy) {
  startWithDefaults();
  request("inter");
  // Keeps the first request alive after it has ended, so that its top link can still hear a late
  // event.
  auto first = ad::QFAdvManager::Instance().playingADCache.at("inter");
  object("i1")->fail("gone");
  ASSERT_EQ(answers.size(), 1u);
  request("inter");
  ASSERT_TRUE(busy("inter"));
  first->dele->setIsClosed(true);  // the first request's slot link hears a close after its end
  // The id is the same for both requests. Freeing it must depend on which request was closed,
  // otherwise this late close would release the second one while it is still running.
  EXPECT_TRUE(busy("inter"));
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(SdkAdChain, RequestWithoutAnIdFailsAsUnconfigured) {
  startWith({{"templates", {{"t", videoTemplate({"v1"})}}}, {"advSlots", {{"", slot({"t"})}}}});
  // A slot is configured under the empty id, and the request is still refused before any ad is
  // opened.
  request("");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].errors, V{"该广告位【】未配置广告"});
  EXPECT_TRUE(journal().empty());
}

TEST(SdkAdChainLaunch, LaunchCooldownIsZeroForTypesWithoutAKey) {
  for (auto type : {QFAdvEnum::AdvType::custom, QFAdvEnum::AdvType::splash, QFAdvEnum::AdvType::intervideo,
                    QFAdvEnum::AdvType::icon, QFAdvEnum::AdvType::all})
    EXPECT_EQ(QFAdvEnum::getLaunchCd(type), 0) << QFAdvEnum::name(type);
}

TEST_F(SdkAdChain, LaunchCooldownFromTheRemoteDefaultHoldsVideosBack) {
  // The cool-downs are milliseconds and may come as text from the default table or as a number at
  // the top level of the configuration. Both forms are used here.
  config["t_sdk_vex_default_vex"]["i_sdk_adv_video_launch_cd"] = "3000";
  config["t_sdk_vex_default_vex"]["i_sdk_adv_banner_launch_cd"] = "100";
  config["i_sdk_adv_inter_launch_cd"] = 500;
  ASSERT_TRUE(start());
  // Getting started took some frames: count from the manager's own start.
  int64_t started = ad::QFAdvManager::Instance().initTime;
  auto runTo = [&](int64_t ms) {
    while (QFSDK::Tools::QFTools::GetTimeStamp() - started < ms) runFrames(1);
  };
  EXPECT_EQ(QFAdvEnum::getLaunchCd(QFAdvEnum::AdvType::video), 3000);
  EXPECT_EQ(QFAdvEnum::getLaunchCd(QFAdvEnum::AdvType::inter), 500);
  // The margin of 100 ms on either side of 3000 absorbs the length of a frame, as runTo can stop
  // slightly past its target. The banner limit of 100 ms is long over by then, so the two types
  // are seen to be held back separately.
  runTo(2900);
  EXPECT_FALSE(ad::QFAdvManager::isAllowPlay(QFAdvEnum::AdvType::video));
  EXPECT_TRUE(ad::QFAdvManager::isAllowPlay(QFAdvEnum::AdvType::banner));
  runTo(3100);
  EXPECT_TRUE(ad::QFAdvManager::isAllowPlay(QFAdvEnum::AdvType::video));
}

}  // namespace
