/*
 * Checks how a request finds its ad: the slot picks a scheme, the scheme draws a template by
 * weight, and the template draws an object by weight. The tests queue values in draws to steer
 * these picks in that order and read the range of each from drawBounds. An entry that fails is
 * left out of the next draw, and the request fails once nothing more can be drawn. A request that
 * has opened an ad holds its id until it ends, so loops close the ad before asking again.
 */
#include <gtest/gtest.h>

#include "sdk/base/ad/QFAdvSlot.h"
#include "sdk/base/ad/QFAdvTemplate.h"
#include "tests/sdk/base/ad/AdFixture.h"

using platform::Json;
using namespace sdk_test;
using State = ad::QFAdvItem::ItemState;
using V = std::vector<std::string>;

namespace {

class SdkAdDraws : public AdTest {};

TEST_F(SdkAdDraws, SameIdTwiceBeforeItsCloseIsRefusedAndAcceptedAfterIt) {
  startWith({{"templates", {{"t1", interTemplate({"i1", "i2"})}}}, {"advSlots", {{"v1", slot({"t1"}, {"v1b"})}}}});
  request("v1");
  request("v1");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].errors, V{"广告位【v1】已有广告请求中或正在展示"});
  // The alias is an ad id of its own (i1, busy with v1, refuses it; i2 plays it).
  request("v1b");
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_TRUE(busy("v1b"));
  // The ad was opened but never rewarded, so closing it is answered as a failure. The id is free
  // after that.
  ad::QFAdvManager::closeAdv("v1", false);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].errors, V{"广告已经关闭"});
  request("v1");
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_TRUE(busy("v1"));
}

TEST_F(SdkAdDraws, SlotCooldownCountsRequestsThatFoundNoScheme) {
  // The slot has no schemes, so a request can only fail, yet it still starts the cool-down of 5000
  // ms.
  Json v2{{"subAids", Json::array()}, {"rcd", 5000}, {"schemes", Json::array()}};
  startWith({{"templates", Json::object()}, {"advSlots", {{"v2", v2}}}});
  request("v2");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].errors, V{"该广告位【v2】没有合适的策略"});
  runSeconds(4.0f);
  request("v2");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].errors, V{"该广告位【v2】处在CD中"});
  // The total is now 5.1 s since the first request but 1.1 s since the refused one. Passing here
  // means that a refused request does not start the cool-down over.
  runSeconds(1.1f);
  request("v2");
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2].errors, V{"该广告位【v2】没有合适的策略"});  // past the cool-down
}

// Templates "a", "b", "c", one interstitial each (named after its template); the scheme lists
// the given ones with the given weights.
class SdkAdDrawsWeights : public AdTest {
 protected:
  void startWithWeights(std::vector<std::string> tids, Json weights) {
    Json scheme{{"tids", tids}, {"tidWeights", weights}};
    startWith({{"templates", {{"a", interTemplate({"a"})}, {"b", interTemplate({"b"})}, {"c", interTemplate({"c"})}}},
               {"advSlots", {{"s", {{"subAids", Json::array()}, {"schemes", {scheme}}}}}}});
  }
};

TEST_F(SdkAdDrawsWeights, EqualWeightsCappedAtOneHundredNeverDrawTheThirdFirst) {
  // The draw spans 60 + 60 + 60 = 180. Over the values 0 to 179, used once each, "a" opens first
  // 60 times and "b" 120 times: the share that "c" would have had goes to "b".
  startWithWeights({"a", "b", "c"}, {60, 60, 60});
  std::map<std::string, int> firstOpened;
  for (int value = 0; value < 180; ++value) {
    journal().clear();
    drawBounds.clear();
    // One value is needed for the scheme even though there is a single one. Without the leading 0
    // the tested value would be used up by the wrong draw.
    draws = {0, value};  // the scheme pick, then the template draw
    request("s");
    ASSERT_FALSE(journal().empty()) << value;
    ASSERT_EQ(drawBounds.at(1), 180) << "the template draw spans the weight sum";
    ++firstOpened[journal().front()];
    // Without this close the next round would be refused as busy and open nothing.
    ad::QFAdvManager::closeAdv("s", false);
    ASSERT_FALSE(busy("s"));
  }
  EXPECT_EQ(firstOpened, (std::map<std::string, int>{{"open a", 60}, {"open b", 120}}));
}

TEST_F(SdkAdDrawsWeights, ThirdIsTriedOnlyAfterTheOthersFail) {
  startWithWeights({"a", "b", "c"}, {60, 60, 60});
  AdScript::get().outcomes = {{"a", Outcome::failNow}, {"b", Outcome::failNow}};
  request("s");  // every draw value 0: a from 180, then b from the 120 left, then c
  EXPECT_EQ(journal(), (V{"open a", "open b", "open c"}));
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(busy("s"));
}

// With a weight sum of 0 there is nothing to draw from. The request must still end with an answer
// and give up its id, not wait for an ad that was never opened.
TEST_F(SdkAdDrawsWeights, WeightsThatSumToZeroEndTheRequestAndFreeTheId) {
  startWithWeights({"a", "b"}, {0, 0});
  request("s");
  EXPECT_TRUE(journal().empty());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].errors, V{"该策略 所有模板都不可用"});
  EXPECT_FALSE(busy("s"));
}

TEST_F(SdkAdDrawsWeights, ZeroWeightsLeftAfterAFailureEndTheRequest) {
  startWithWeights({"a", "b", "c"}, {0, 0});  // "c" has no weight given: 100
  AdScript::get().outcomes = {{"c", Outcome::failNow}};
  // "c" is drawn first as the one entry with weight. After its failure "a" and "b" have 0 in
  // total, so neither is opened.
  request("s");
  EXPECT_EQ(journal(), V{"open c"});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].errors, (V{"scripted failure c", "该模板 所有广告对象都不可用", "该策略 所有模板都不可用"}));
  EXPECT_FALSE(busy("s"));
}

TEST_F(SdkAdDraws, ZeroAndNegativeWeightsAreNeverDrawn) {
  Json tpl = interTemplate({"neg", "zero", "pos"});
  tpl["argWeightsData"] = Json::array({-50, 0, 30});
  Json none = interTemplate({"n1", "n2"});
  none["argWeightsData"] = Json::array({0, -1});
  startWith({{"templates", {{"t", tpl}, {"n", none}}}, {"advSlots", {{"s", slot({"t"})}, {"z", slot({"n"})}}}});
  // The weights are -50, 0 and 30. The negative one counts as nothing and does not shrink the
  // others, so even 29, the highest draw below 30, lands on "pos".
  for (int value : {0, 10, 29}) {
    journal().clear();
    draws = {0, value};
    request("s");
    EXPECT_EQ(journal(), V{"open pos"}) << value;
    ad::QFAdvManager::closeAdv("s", false);
  }
  request("z");
  EXPECT_EQ(answers.back().errors, (V{"该模板 所有广告对象都不可用", "该策略 所有模板都不可用"}));
  EXPECT_FALSE(busy("z"));
}

TEST_F(SdkAdDraws, SchemePickWalksUncappedWeightsAndFallsBackToTheFirst) {
  Json s{{"subAids", Json::array()},
         {"schemes",
          {{{"tids", {"t"}}, {"weight", 0}}, {{"tids", {"t"}}, {"weight", 250}}, {{"tids", {"t"}}, {"weight", 50}}}}};
  Json zero{{"subAids", Json::array()},
            {"schemes", {{{"tids", {"t"}}, {"weight", 0}}, {{"tids", {"t"}}, {"weight", -4}}}}};
  startWith({{"templates", {{"t", interTemplate({"i"})}}}, {"advSlots", {{"s", s}, {"z", zero}}}});
  auto slotS = ad::QFAdvManager::Instance().advSlotCache.at("s");
  struct Case {
    int draw;
    size_t scheme;
  };
  // The range is 0 + 100 + 50 = 150, so the weight of 250 takes part as 100. Draws 0 to 99 fall on
  // the second scheme and 100 to 149 on the third; the first, with weight 0, is not hit even by a
  // draw of 0.
  for (Case c : {Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{149, 2}}) {
    draws = {c.draw};
    drawBounds.clear();
    EXPECT_EQ(slotS->getAvailableScheme(), slotS->schemes[c.scheme]) << c.draw;
    EXPECT_EQ(drawBounds, std::vector<int>{150});
  }
  auto slotZ = ad::QFAdvManager::Instance().advSlotCache.at("z");
  // The weights 0 and -4 leave nothing to draw. Unlike a template draw, which would fail, the slot
  // then takes its first scheme.
  EXPECT_EQ(slotZ->getAvailableScheme(), slotZ->schemes[0]);
}

TEST_F(SdkAdDraws, FalseSchemeExpressionFailsTheRequestWithoutTryingAnother) {
  Json s{{"subAids", Json::array()},
         {"schemes", {{{"tids", {"t"}}, {"exp", "dtidt.sc > 0"}}, {{"tids", {"t"}}}}}};
  Json gated = interTemplate({"i"});
  gated["exp"] = "nope";
  startWith({{"templates", {{"t", interTemplate({"i"})}, {"g", gated}}},
             {"advSlots", {{"s", s}, {"g", slot({"g"})}}}});
  // The first scheme is picked and its expression is false because no show of "t" was counted. The
  // second scheme has no condition and would work, but it is not tried.
  request("s");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].errors, V{"该策略 calcExp false exp:dtidt.sc > 0"});
  EXPECT_TRUE(journal().empty());
  request("g");
  // A false expression on a template fails just that template. The scheme then reports its own
  // error, as it has no other template left.
  EXPECT_EQ(answers.back().errors, (V{"该模板 calcExp false exp:nope", "该策略 所有模板都不可用"}));
}

}  // namespace

namespace {

// Every entry of a long list may be tried in one call (each refuses at once): the lists are cut
// at 64 and the draws run one after another rather than one inside the other.
TEST_F(SdkAdDraws, LongListsAreCutAndEntriesThatFailAtOnceAreAllTried) {
  std::vector<std::string> args;
  for (int i = 0; i < 70; ++i) args.push_back("f" + std::to_string(i));
  for (auto& a : args) AdScript::get().outcomes[a] = Outcome::failNow;
  Json slots = Json::object();
  // The same template is listed 70 times. Repeated entries are not merged: each of the 64 that
  // remain is tried by itself.
  slots["s"] = slot(std::vector<std::string>(70, "few"));
  slots["m"] = slot({"many"});
  startWith({{"templates", {{"few", interTemplate({"f0"})}, {"many", interTemplate(args)}}},
             {"advSlots", slots}});
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "a scheme lists more than 64 tids; the rest are left out"));
  EXPECT_TRUE(
      logs.contains(platform::LogLevel::Warning, "template many lists more than 64 args; the rest are left out"));
  EXPECT_EQ(ad::QFAdvManager::Instance().advTemplateCache.at("many")->args.size(), 64u);
  request("s");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(journal().size(), 64u);
  // Each of the 64 tries leaves two errors, one from the object and one from its template, and the
  // scheme adds the last one: 129 in all.
  EXPECT_EQ(answers[0].errors.size(), 64u * 2 + 1);
  EXPECT_EQ(answers[0].errors.back(), "该策略 所有模板都不可用");
  EXPECT_FALSE(busy("s"));
}

}  // namespace
