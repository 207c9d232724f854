// The ad orchestration's remote input: a show list text as the remote configuration delivers it
// (rebuilt into slots, schemes and templates), then a request, a click and a user close for every
// ad id it names (the first few), and the text itself as an availability expression. A stand-in
// ad class ("FuzzAd") whose objects refuse at once lets the draws run down to ad objects; the
// counters are kept in memory, so an input costs its parsing and its draws, not file writes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/SdkMemoryStorage.h"
#include "platform/assets/Resources.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "sdk/base/QFSdkManager.h"
#include "sdk/base/QFVex.h"
#include "sdk/base/ad/QFAdvBase.h"
#include "sdk/base/ad/QFAdvExpManager.h"
#include "sdk/base/ad/QFAdvManager.h"
#include "sdk/base/ad/QFAdvObjectBase.h"
#include "sdk/base/ad/QFAdvRegistry.h"

namespace ad = QFSDK::Base::Ad;

namespace {

constexpr size_t kMaxRequests = 2;
constexpr size_t kMaxExpression = 4096;

class FuzzAd : public ad::QFAdvObjectBase {
 public:
  using QFAdvObjectBase::QFAdvObjectBase;
  // Videos and interstitials both, so both reward rules are walked.
  ad::QFAdvEnum::AdvType advType() const override {
    return arg().size() % 2 ? ad::QFAdvEnum::AdvType::video : ad::QFAdvEnum::AdvType::inter;
  }
  std::string advertiser() const override { return "fuzz"; }
  ad::QFAdvEnum::LoadType support_loadType() const override { return ad::QFAdvEnum::LoadType::ordinary; }
  void initAdv() override { setConfigSuccess(true); }
  bool isReady() override { return true; }
  void loadAdv() override {}
  void playAdv(const platform::Json&) override { qf_showFailed(QFSDK::Tools::QFError(0, "fuzz")); }
  void closeAdv() override {}
};

class FuzzOwner : public ad::QFAdvBase {
 public:
  std::string fullName() const override { return "QFSDK.Fuzz.FuzzOwner"; }
  std::vector<std::string> getTypesFromAdvObject() const override { return {"FuzzAd"}; }

 protected:
  void InitModule() override { setConfigSuccess(true); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initOnce();
  platform::Resources::setRoot(FUZZ_SDK_CONFIG_DIR);
  QFSDK::Tools::QFStorageManager::Instance().setStorageDelegate(std::make_shared<fuzz::SdkMemoryStorage>());
  static bool started = false;
  QFSDK::Base::QFSdkManager::Init([](bool) { started = true; }, [](const std::string&) {});
  platform::Frame::runUntil([] { return started; }, 600);
  if (!started) fuzz::fail("the SDK did not start from " FUZZ_SDK_CONFIG_DIR);
  // The shipped configuration loads no ad network: the stand-in owner is filed by hand.
  ad::QFAdvRegistry::addObject<FuzzAd>("FuzzAd");
  auto owner = std::make_shared<FuzzOwner>();
  owner->create();
  auto& manager = ad::QFAdvManager::Instance();
  manager.allAdvObjectTypeCache["FuzzAd"] = "FuzzAd";
  manager.advObjectTypeToAdvBaseCache["FuzzAd"] = owner;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(fuzz::text(data, size));
  platform::Json reply = platform::Json::object();
  reply["o_sdk_adv_show_list"] = text;
  QFSDK::Base::QFVex::Instance().setServiceJsonData(reply);

  std::vector<std::string> ids;
  for (auto& [id, slot] : ad::QFAdvManager::Instance().advSlotCache) {
    if (ids.size() == kMaxRequests) break;
    ids.push_back(id);
  }
  for (const auto& id : ids) {
    ad::QFAdvManager::openAdv(id, platform::Json{{"advId", id}}, [](ad::QFAdvItem&) {});
    ad::QFAdvManager::clickAdv(id);
    ad::QFAdvManager::closeAdv(id, true);
  }
  ad::QFAdvExpManager::calcExp(text.substr(0, kMaxExpression));
  platform::Frame::runFrames(1);
  return 0;
}
