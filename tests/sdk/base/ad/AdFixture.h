// Shared fixture of the ad orchestration tests: an SDK started with a scripted ad module whose
// owner provides two scripted ad-object classes (a video and an interstitial), a show list in
// the package's remote default, scripted draws, a fixed clock (a Wednesday noon, UTC) and every
// answer the ad manager gives.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "platform/core/LocalTime.h"
#include "sdk/base/QFModuleFactory.h"
#include "sdk/base/QFSdkModule.h"
#include "sdk/base/QFVex.h"
#include "sdk/base/ad/QFAdvBase.h"
#include "sdk/base/ad/QFAdvDelegate.h"
#include "sdk/base/ad/QFAdvDraw.h"
#include "sdk/base/ad/QFAdvManager.h"
#include "sdk/base/ad/QFAdvObjectBase.h"
#include "sdk/base/ad/QFAdvRegistry.h"
#include "sdk/statis/QFStatisStorage.h"
#include "sdk/tools/QFStorage.h"
#include "tests/sdk/base/SdkManagerFixture.h"

namespace sdk_test {

namespace ad = QFSDK::Base::Ad;

constexpr int64_t kWednesdayNoonUtcMs = 1717588800000;  // 2024-06-05 12:00

// What a scripted object does when a request opens it.
enum class Outcome { hold, failNow, showNow };

struct AdScript {
  std::map<std::string, Outcome> outcomes;  // by placement; hold when missing
  std::vector<std::string> journal;         // "open a1", "close a1", "click a1"
  // By placement: the load types the class supports (both when missing).
  std::map<std::string, ad::QFAdvEnum::LoadType> supports;
  std::set<std::string> unready;       // not ready until a load: an ordinary play loads first
  std::set<std::string> manualLoads;   // loads wait for the test's qf_loadSuccess or qf_loadFailed
  std::set<std::string> unconfigured;  // initAdv leaves configSuccess unset
  std::vector<std::string> inits;      // placements, in initAdv order
  std::vector<std::string> loads;      // placements, in loadAdv order
  static AdScript& get() {
    static AdScript s;
    return s;
  }
};

// A network whose loads succeed at once and whose plays follow the script; the test reports
// the rest (show, click, skip, close, failure) as the network would.
class ScriptAd : public ad::QFAdvObjectBase {
 public:
  ScriptAd(std::string arg, ad::QFAdvEnum::LoadType loadType, ad::QFAdvEnum::AdvType type)
      : QFAdvObjectBase(std::move(arg), loadType), type_(type) {}
  ad::QFAdvEnum::AdvType advType() const override { return type_; }
  std::string advertiser() const override { return "script"; }
  ad::QFAdvEnum::LoadType support_loadType() const override {
    auto& s = AdScript::get().supports;
    auto it = s.find(arg());
    return it == s.end() ? ad::QFAdvEnum::LoadType::both : it->second;
  }
  void initAdv() override {
    AdScript::get().inits.push_back(arg());
    if (!AdScript::get().unconfigured.count(arg())) setConfigSuccess(true);
  }
  bool isReady() override { return loaded_ || !AdScript::get().unready.count(arg()); }
  void loadAdv() override {
    AdScript::get().loads.push_back(arg());
    qf_startLoad();
    if (AdScript::get().manualLoads.count(arg())) return;
    loaded_ = true;
    qf_loadSuccess();
  }

  std::shared_ptr<ad::QFAdvDelegate> link() const { return dele.lock(); }
  void show() { qf_showSuccess(); }
  void click() { qf_didClicked(); }
  void skip() { qf_didSkip(); }
  void closeByNetwork() {
    qf_didClosed();
    dele.reset();
  }
  void fail(const std::string& msg) { qf_showFailed(QFSDK::Tools::QFError(0, msg)); }

 protected:
  void playAdv(const platform::Json&) override {
    loaded_ = false;
    auto& script = AdScript::get();
    script.journal.push_back("open " + arg());
    auto it = script.outcomes.find(arg());
    Outcome outcome = it == script.outcomes.end() ? Outcome::hold : it->second;
    if (outcome == Outcome::failNow) fail("scripted failure " + arg());
    if (outcome == Outcome::showNow) show();
  }
  void closeAdv() override { AdScript::get().journal.push_back("close " + arg()); }
  void clickAdv() override {
    AdScript::get().journal.push_back("click " + arg());
    click();
  }

 private:
  ad::QFAdvEnum::AdvType type_;
  bool loaded_ = false;
};

class ScriptVideoAd : public ScriptAd {
 public:
  ScriptVideoAd(std::string arg, ad::QFAdvEnum::LoadType t) : ScriptAd(std::move(arg), t, ad::QFAdvEnum::AdvType::video) {}
};
class ScriptInterAd : public ScriptAd {
 public:
  ScriptInterAd(std::string arg, ad::QFAdvEnum::LoadType t) : ScriptAd(std::move(arg), t, ad::QFAdvEnum::AdvType::inter) {}
};

constexpr const char* kVideoClass = "QFSDK.Test.ScriptVideoAd";
constexpr const char* kInterClass = "QFSDK.Test.ScriptInterAd";
constexpr const char* kOwnerName = "ScriptAdOwner";
constexpr const char* kModuleName = "QFModuleScriptAds";

class ScriptAdOwner : public ad::QFAdvBase {
 public:
  std::string fullName() const override { return "QFSDK.Test.ScriptAdOwner"; }
  std::vector<std::string> getTypesFromAdvObject() const override { return {kVideoClass, kInterClass}; }

 protected:
  void InitModule() override { setConfigSuccess(true); }
};

class ScriptAdModule : public QFSDK::Base::QFSdkModule {
 public:
  std::string fullName() const override { return QFSDK::Base::QFModuleFactory::fullNameOf(kModuleName); }
  std::string getAdvMainType() const override { return kOwnerName; }

 protected:
  void OnInitModule() override {}
};

// One "advInfo" statistics record of an ad object.
struct AdRecord {
  std::string advertiser, adType, type, failMsg, advId, tag, arg;
};

// The "advInfo" records of ad objects stored so far, oldest first (statistics must be on). The
// stored list puts the SDK's own items at 0, 1, 2, 7 and 8, the posted ones around them.
inline std::vector<AdRecord> storedAdRecords() {
  std::string text = QFSDK::Tools::QFStorageManager::getStorage(QFSDK::Statis::QFStatisStorage::storageKey, "[]");
  std::vector<AdRecord> out;
  for (const auto& item : platform::codec::parseJson(text)) {
    platform::Json record = platform::codec::parseJson(item.get<std::string>());
    const platform::Json& u = record["updata"];
    if (u.size() != 15 || u[3].get<std::string>().empty()) continue;  // not an ad object's record
    out.push_back({u[3], u[4], u[5], u[6], u[10], u[11], u[13]});
  }
  return out;
}

struct Answer {
  std::string advId;
  ad::QFAdvItem::ItemState state;
  std::vector<std::string> errors;
};

class AdTest : public SdkManagerTest {
 protected:
  void SetUp() override {
    SdkManagerTest::SetUp();
    platform::LocalTime::setUtcOffsetForTests(0);
    platform::LocalTime::setNowForTests(kWednesdayNoonUtcMs);
    AdScript::get() = AdScript{};
    QFSDK::Base::QFModuleFactory::add<ScriptAdModule>(QFSDK::Base::QFModuleFactory::fullNameOf(kModuleName));
    ad::QFAdvRegistry::addOwner<ScriptAdOwner>(kOwnerName);
    ad::QFAdvRegistry::addObject<ScriptVideoAd>(kVideoClass);
    ad::QFAdvRegistry::addObject<ScriptInterAd>(kInterClass);
    config["s_sdk_module_list"] = std::string("QFModuleCDK,") + kModuleName;
    config["t_sdk_vex_default_vex"] = platform::Json::object();
    ad::QFAdvDraw::setRandomForTests([this](int min, int max) {
      drawBounds.push_back(max);
      if (draws.empty()) return min;
      int v = draws.front();
      draws.pop_front();
      return v;
    });
  }

  void TearDown() override {
    SdkManagerTest::TearDown();
    QFSDK::Base::QFModuleFactory::remove(QFSDK::Base::QFModuleFactory::fullNameOf(kModuleName));
    ad::QFAdvRegistry::removeOwner(kOwnerName);
    ad::QFAdvRegistry::removeObject(kVideoClass);
    ad::QFAdvRegistry::removeObject(kInterClass);
  }

  // The show list as the remote default carries it: a JSON text.
  void setShowList(const platform::Json& list) {
    config["t_sdk_vex_default_vex"]["o_sdk_adv_show_list"] = platform::codec::dumpJson(list);
  }
  void startWith(const platform::Json& list) {
    setShowList(list);
    ASSERT_TRUE(start());
    // Ads may play once more than their launch cool-down (0 here) has passed since the manager
    // started, a moment ago on the fixed-step clock.
    runFrames(1);
  }
  // A remote configuration answer with a new show list (rebuilds the slots).
  void replaceShowList(const platform::Json& list) {
    platform::Json reply = platform::Json::object();
    reply["o_sdk_adv_show_list"] = list.is_string() ? list.get<std::string>() : platform::codec::dumpJson(list);
    QFSDK::Base::QFVex::Instance().setServiceJsonData(reply);
  }

  void request(const std::string& advId) {
    ad::QFAdvManager::openAdv(advId, platform::Json{{"advId", advId}}, [this](ad::QFAdvItem& item) {
      Answer a{item.advId, item.state(), {}};
      for (auto& e : item.errStack()) a.errors.push_back(e.errMsg());
      answers.push_back(std::move(a));
    });
  }

  ScriptAd* object(const std::string& arg) {
    for (auto& [type, owner] : ad::QFAdvManager::Instance().advObjectTypeToAdvBaseCache)
      if (auto o = owner->findAdvObject(type, arg)) return static_cast<ScriptAd*>(o.get());
    return nullptr;
  }
  bool busy(const std::string& advId) { return ad::QFAdvManager::Instance().playingADCache.count(advId) != 0; }
  std::vector<std::string>& journal() { return AdScript::get().journal; }

  // One template of the scripted video class over the given placements.
  static platform::Json videoTemplate(std::vector<std::string> args) {
    return platform::Json{{"moduleName", "ScriptVideoAd"}, {"args", args}};
  }
  static platform::Json interTemplate(std::vector<std::string> args) {
    return platform::Json{{"moduleName", "ScriptInterAd"}, {"args", args}};
  }
  // A slot with one scheme over the template ids.
  static platform::Json slot(std::vector<std::string> tids, std::vector<std::string> subAids = {}) {
    platform::Json scheme{{"tids", tids}};
    return platform::Json{{"subAids", subAids}, {"schemes", platform::Json::array({scheme})}};
  }

  std::vector<Answer> answers;
  std::deque<int> draws;        // scripted draw values, then the lowest
  std::vector<int> drawBounds;  // the upper bound each draw was asked for
};

}  // namespace sdk_test
