/*
 * Show lists, the JSON that describes templates and slots, are parsed here into the manager's
 * caches and then tried out with requests. Most tests call startWith with a list, inspect
 * advTemplateCache and advSlotCache, and check the warnings for malformed parts. Where a broken
 * entry stays cached, a request must still come back with a failure that names the cause. Later
 * tests cover how ad objects are shared between templates, what a rebuild does to a running
 * request, and which objects an owner keeps.
 */
#include <gtest/gtest.h>

#include "sdk/base/ad/QFAdvScheme.h"
#include "sdk/base/ad/QFAdvSlot.h"
#include "sdk/base/ad/QFAdvTemplate.h"
#include "tests/sdk/base/ad/AdFixture.h"

using platform::Json;
using platform::LogLevel;
using namespace sdk_test;
using State = ad::QFAdvItem::ItemState;

namespace {

class SdkAdShowList : public AdTest {
 protected:
  ad::QFAdvManager& manager() { return ad::QFAdvManager::Instance(); }
};

// A valid list is loaded once, then each broken one is tried on top of it. A refused list must
// leave the old slot and template in the caches, so ads remain available after a bad update.
TEST_F(SdkAdShowList, BrokenShowListsWarnAndKeepTheSlotsBuiltBefore) {
  startWith({{"templates", {{"t1", videoTemplate({"a1"})}}}, {"advSlots", {{"v1", slot({"t1"})}}}});
  ASSERT_EQ(manager().advSlotCache.count("v1"), 1u);
  struct Case {
    Json list;
    const char* warning;
  };
  // A text and an empty array both count as no list at all, and an advSlots of the wrong kind is
  // reported like a missing one.
  const Case cases[] = {
      {"not json", "adv show list is null, please check"},
      {Json::array(), "adv show list is null, please check"},
      {{{"advSlots", Json::object()}}, "templates is null,please check"},
      {{{"templates", Json::object()}}, "advSlots is null,please check"},
      {{{"templates", Json::object()}, {"advSlots", Json::array()}}, "advSlots is null,please check"},
  };
  for (const auto& c : cases) {
    // Several cases share a warning text, so without clearing, a message left by the previous case
    // could satisfy the check.
    logs.clear();
    replaceShowList(c.list);
    EXPECT_TRUE(logs.contains(LogLevel::Warning, c.warning)) << c.list.dump();
    EXPECT_EQ(manager().advSlotCache.count("v1"), 1u) << c.list.dump();
    EXPECT_EQ(manager().advTemplateCache.count("t1"), 1u) << c.list.dump();
  }
}

// The slot stays in the cache despite its missing field, so the requester gets a failure naming
// the slot. The request must also not leave the id busy, or later requests for it would be
// blocked.
TEST_F(SdkAdShowList, SlotWithoutSubAidsAnswersOnlyUnderItsOwnIdAsNotInitialised) {
  Json broken = slot({"t1"});
  broken.erase("subAids");
  startWith({{"templates", {{"t1", videoTemplate({"a1"})}}}, {"advSlots", {{"lone", broken}}}});
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "【警告】广告位【 lone 】缺少必配字段subAids,或该字段格式非法"));
  EXPECT_EQ(manager().advSlotCache.size(), 1u);
  request("lone");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, State::fail);
  EXPECT_EQ(answers[0].errors, std::vector<std::string>{"该广告位【lone】未初始化成功，请检查配置"});
  EXPECT_FALSE(busy("lone"));
}

TEST_F(SdkAdShowList, AliasEqualToAnotherSlotsIdServesTheSlotReadLater) {
  // "first" claims "second" as an alias, but "second" is read later; "last" takes "early" over.
  startWith({{"templates", {{"t1", videoTemplate({"a1"})}}},
             {"advSlots",
              {{"first", slot({"t1"}, {"second", "f2"})},
               {"second", slot({"t1"})},
               {"early", slot({"t1"})},
               {"last", slot({"t1"}, {"early"})}}}});
  // Ids and aliases share one map, and the later entry wins. Losing "second" does not affect the
  // other alias of "first": f2 still leads to it.
  auto& slots = manager().advSlotCache;
  EXPECT_EQ(slots.at("second")->slotId, "second");
  EXPECT_EQ(slots.at("f2")->slotId, "first");
  EXPECT_EQ(slots.at("early")->slotId, "last");
}

// One list mixes good, mistyped and absent values to show which are converted, which are replaced
// by a default and which are dropped.
TEST_F(SdkAdShowList, FieldsReadAsTheShowListMeansThem) {
  Json tpl = videoTemplate({"a1", "a2", "a3"});
  tpl["args"] = Json::array({"a1", 7, "a2", "a3"});
  tpl["argWeightsData"] = Json::array({10, 20, "30"});  // index 2 is a text: 100
  tpl["loadTypes"] = Json::array({2});
  tpl["rewardType"] = "click";
  tpl["exp"] = "  dtidt1.sc < 3 ";
  Json schemeA{{"tids", {"t1", 5, "nope"}}, {"tidWeights", {40}}, {"weight", 250}, {"exp", "x"}};
  Json schemeB{{"tids", {"t1"}}, {"weight", "30"}};
  Json schemeBroken{{"weight", 10}};
  startWith({{"templates", {{"t1", tpl}}},
             {"advSlots",
              {{"s", {{"subAids", {"alias", 12, true}}, {"rcd", "5000"}, {"schemes", {schemeA, schemeB, schemeBroken, 3}}}},
               {"n", {{"subAids", Json::array()}, {"rcd", 250}, {"schemes", Json::array()}}}}}});
  auto t = manager().advTemplateCache.at("t1");
  EXPECT_TRUE(t->initSuccess);
  EXPECT_EQ(t->rewardType, ad::QFAdvEnum::RewardType::click);
  EXPECT_EQ(t->exp, "dtidt1.sc < 3");
  EXPECT_EQ(t->args, (std::vector<std::string>{"a1", "a2", "a3"}));
  // a1 takes 10 from index 0. The number 7 at index 1 is dropped together with its weight 20. a2
  // meets the text at index 2 and a3 has no entry at index 3, so both get 100.
  EXPECT_EQ(t->argWeights, (std::vector<int>{10, 100, 100}));  // weights follow the index, not the string count
  // Load types are filled up to the three remaining args, with 0 where the list gives nothing.
  EXPECT_EQ(t->loadTypes, (std::vector<int>{2, 0, 0}));

  auto s = manager().advSlotCache.at("s");
  EXPECT_EQ(s->rcd, 5000);
  // The number 12 becomes the text "12" and works as an alias, whereas true is dropped.
  EXPECT_EQ(s->subAids, (std::vector<std::string>{"alias", "12"}));
  EXPECT_EQ(manager().advSlotCache.at("12"), s);
  ASSERT_EQ(s->schemes.size(), 2u);  // the scheme without tids and the number are left out
  // The configured 250 comes out as 100.
  EXPECT_EQ(s->schemes[0]->weight, 100);
  // The number 5 and "nope", which names no template, are both removed; the scheme stays usable
  // through t1.
  EXPECT_EQ(s->schemes[0]->tids, std::vector<std::string>{"t1"});
  EXPECT_EQ(s->schemes[0]->tidWeights, std::vector<int>{40});
  EXPECT_EQ(s->schemes[0]->exp, "x");
  // A scheme's weight may be given as text, unlike the entries of argWeightsData, where text falls
  // back to 100.
  EXPECT_EQ(s->schemes[1]->weight, 30);
  EXPECT_EQ(manager().advSlotCache.at("n")->rcd, 250);
  // The warning quotes the scheme as it was written, even though this scheme is kept with its one
  // valid template.
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "【警告】策略【 {\"tids\":[\"t1\",5,\"nope\"]"));
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "【警告】策略【 {\"weight\":10} 】缺少必配字段tids,或该字段格式非法"));
}

// An entry that is not even an object, such as the number 5 or the text "slot", is reported as
// lacking its first required field. All three templates remain cached, so a request reaching one
// can name it.
TEST_F(SdkAdShowList, BrokenTemplatesStayCachedAndReportWhenReached) {
  Json noModule{{"args", {"a1"}}};
  Json noArgs{{"moduleName", "ScriptVideoAd"}, {"args", "a1"}};
  startWith({{"templates", {{"m", noModule}, {"g", noArgs}, {"x", 5}}},
             {"advSlots", {{"vm", slot({"m"})}, {"vg", slot({"g"})}, {"bad", "slot"}}}});
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "【警告】广告模板【 m 】缺少必配字段moduleName,或该字段格式非法"));
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "【警告】广告模板【 g 】缺少必配字段args,或该字段格式非法"));
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "【警告】广告模板【 x 】缺少必配字段moduleName,或该字段格式非法"));
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "【警告】广告位【 bad 】缺少必配字段schemes,或该字段格式非法"));
  EXPECT_EQ(manager().advTemplateCache.size(), 3u);
  request("vm");
  request("vg");
  ASSERT_EQ(answers.size(), 2u);
  // Errors are collected from the inside out: the template's own reason comes first, then the
  // scheme's statement that none of its templates worked.
  EXPECT_EQ(answers[0].errors, (std::vector<std::string>{"该模板【m】未初始化成功，请检查配置", "该策略 所有模板都不可用"}));
  EXPECT_EQ(answers[1].errors, (std::vector<std::string>{"该模板【g】未初始化成功，请检查配置", "该策略 所有模板都不可用"}));
}

TEST_F(SdkAdShowList, WithoutOwnerTypesEveryArgWarnsAndTheRequestFailsAtTheTemplate) {
  startWith({{"templates", {{"t1", {{"moduleName", "NoSuchAd"}, {"args", {"a1", "a2"}}}}}},
             {"advSlots", {{"v1", slot({"t1"}, {"v1b"})}}}});
  // One message for each of the two args, since an object is attempted for each placement.
  EXPECT_EQ(logs.count("没有该广告模块 NoSuchAd"), 2);
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "【警告】广告模板【 t1:a1】创建广告实例对象错误"));
  // The template counts as initialised because its fields are well formed. The lack of objects
  // shows only when a request reaches it, which gives a different error from a misconfigured
  // template.
  EXPECT_TRUE(manager().advTemplateCache.at("t1")->initSuccess);
  request("v1b");
  ASSERT_EQ(answers.size(), 1u);
  // The answer carries the alias that was asked for, not the id of the slot behind it.
  EXPECT_EQ(answers[0].advId, "v1b");
  EXPECT_EQ(answers[0].errors, (std::vector<std::string>{"该模板 所有广告对象都不可用", "该策略 所有模板都不可用"}));
  EXPECT_FALSE(busy("v1b"));
  // Both errors are logged where they arise.
  EXPECT_TRUE(logs.contains("QFSDK/QFAdvDelegate:: code:0 errMsg:该模板 所有广告对象都不可用"));
  EXPECT_TRUE(logs.contains("QFSDK/QFAdvDelegate:: code:0 errMsg:该策略 所有模板都不可用"));
}

// Class and placement together identify an object: t1 and t2 share the one for a1, while t3 uses
// another class and gets its own.
TEST_F(SdkAdShowList, ObjectsAreMadeOncePerClassAndPlacementAcrossTemplates) {
  Json preload = videoTemplate({"a1"});
  preload["loadTypes"] = Json::array({2});
  startWith({{"templates", {{"t1", videoTemplate({"a1", "a2"})}, {"t2", preload}, {"t3", interTemplate({"a1"})}}},
             {"advSlots", {{"v1", slot({"t1"})}}}});
  auto& m = manager();
  EXPECT_EQ(m.advTemplateCache.at("t1")->advObjectArray[0], m.advTemplateCache.at("t2")->advObjectArray[0]);
  EXPECT_NE(m.advTemplateCache.at("t1")->advObjectArray[0], m.advTemplateCache.at("t3")->advObjectArray[0]);
  // The first template's load type stays with the shared object.
  EXPECT_EQ(m.advTemplateCache.at("t2")->advObjectArray[0]->loadType(), ad::QFAdvEnum::LoadType::ordinary);
  EXPECT_EQ(m.allAdvObjectTypeCache.at("ScriptVideoAd"), kVideoClass);
}

TEST_F(SdkAdShowList, RequestInFlightRunsOnThroughARebuild) {
  startWith({{"templates", {{"t1", interTemplate({"a1"})}}}, {"advSlots", {{"v1", slot({"t1"})}}}});
  request("v1");
  ASSERT_NE(object("a1"), nullptr);
  // Both fields are present though empty, so the list is accepted and the old slots go, unlike
  // with the broken lists above. The open request no longer depends on the cache, and an
  // interstitial needs only its show to succeed.
  replaceShowList({{"templates", Json::object()}, {"advSlots", Json::object()}});
  EXPECT_EQ(manager().advSlotCache.count("v1"), 0u);
  object("a1")->show();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, State::success);
}

}  // namespace

namespace {

// The owner is used directly, without the manager. Classes have to be registered before makeObject
// can build them, and an unregistered name gives null.
TEST(SdkAdShowListOwners, OwnerKeepsTheFirstObjectOfAClassAndPlacement) {
  ad::QFAdvRegistry::addObject<ScriptVideoAd>(kVideoClass);
  ad::QFAdvRegistry::addObject<ScriptInterAd>(kInterClass);
  ScriptAdOwner owner;
  auto first = ad::QFAdvRegistry::makeObject(kVideoClass, "a1", ad::QFAdvEnum::LoadType::ordinary);
  auto second = ad::QFAdvRegistry::makeObject(kVideoClass, "a1", ad::QFAdvEnum::LoadType::preload);
  auto other = ad::QFAdvRegistry::makeObject(kInterClass, "a1", ad::QFAdvEnum::LoadType::ordinary);
  owner.bindSubAdvObject(first);
  // Dropped although it asks for another load type, because only class and placement are compared.
  // Two objects remain from three binds.
  owner.bindSubAdvObject(second);
  owner.bindSubAdvObject(other);
  EXPECT_EQ(owner.findAdvObject(kVideoClass, "a1"), first);
  EXPECT_EQ(owner.findAdvObject(kInterClass, "a1"), other);
  EXPECT_EQ(owner.findAdvObject(kInterClass, "a2"), nullptr);
  ASSERT_EQ(owner.bindAdvObjectCache().size(), 2u);
  EXPECT_EQ(first->typeName(), kVideoClass);
  EXPECT_EQ(ad::QFAdvRegistry::makeObject("NoSuchClass", "a1", ad::QFAdvEnum::LoadType::ordinary), nullptr);
  // Registrations are shared by the whole test program, so both are removed to keep later tests
  // independent.
  ad::QFAdvRegistry::removeObject(kVideoClass);
  ad::QFAdvRegistry::removeObject(kInterClass);
}

}  // namespace
