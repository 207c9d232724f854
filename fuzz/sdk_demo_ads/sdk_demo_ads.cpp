// The demo network's outside input, one JSON text in three roles: the placements
// ("t_sdk_demo_adv_setting") and the banner and custom layouts as the configuration may hold them
// (the text itself when it does not parse), read by the stand-in network of the demo-ads probe
// configuration while it serves a request to each of its slots; and the data of those requests
// (a banner's "layout", the texts a native result echoes). The SDK's key storage is kept in
// memory, and the show list is not rebuilt, so an input costs its reading and its requests.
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
#include "sdk/base/QFConfig.h"
#include "sdk/base/ad/banner/QFAdvBannerManager.h"
#include "sdk/base/ad/custom/QFAdvCustomManager.h"
#include "sdk/base/ad/native/QFAdvGameNativeAd.h"
#include "sdk/modules/QFModuleDemo/QFDemoAdvSetting.h"
#include "sdk/tools/QFStorage.h"

namespace ad = QFSDK::Base::Ad;
using platform::Json;
using QFSDK::Base::QFSdkManager;
using QFSDK::Modules::QFModuleDemo::QFDemoPlacement;

namespace {
constexpr size_t kMaxKeys = 4;
const char* const kSlots[] = {"n_ok", "v_ok", "v_fall", "b_ok", "video_revieve", "banner_1"};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initOnce();
  platform::Resources::setRoot(FUZZ_DEMO_ADS_CONFIG_DIR);
  QFSDK::Tools::QFStorageManager::Instance().setStorageDelegate(std::make_shared<fuzz::SdkMemoryStorage>());
  static bool started = false;
  QFSdkManager::Init([](bool) { started = true; }, [](const std::string&) {});
  platform::Frame::runUntil([] { return started; }, 600);
  if (!started) fuzz::fail("the SDK did not start from " FUZZ_DEMO_ADS_CONFIG_DIR);
  QFSdkManager::JsonAPI(R"({"cmd":"/c/setVersion","data":{}})");
  platform::Frame::runFrames(30);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Json base = QFSDK::Base::QFConfig::Instance().localJsonData();
  std::string text(fuzz::text(data, size));
  Json parsed = platform::codec::tryParseJson(text).value_or(Json());
  Json config = base;
  for (const char* key :
       {QFDemoPlacement::kSettingKey, ad::BannerAd::Kind::styleKey, ad::CustomAd::Kind::styleKey})
    config[key] = parsed.is_null() ? Json(text) : parsed;
  QFSDK::Base::QFConfig::SetLocalJsonData(config);
  std::vector<std::string> keys{"*"};
  if (parsed.is_object())
    for (auto it = parsed.begin(); it != parsed.end() && keys.size() < kMaxKeys; ++it) keys.push_back(it.key());
  for (const auto& key : keys) {
    QFDemoPlacement p = QFDemoPlacement::from(parsed, key);
    ad::BannerAd::Kind::chooseStyle(key, parsed);
    ad::CustomAd::Kind::chooseStyle(key, parsed);
    ad::NativeAd::QFAdvGameNativeAd::resultData(parsed, p.nativeType, p.nativeData, std::nullopt);
  }

  // Each slot once with the text as its request data, then closed.
  for (const char* slot : kSlots) {
    Json request = parsed.is_object() ? parsed : Json::object();
    request["advId"] = slot;
    QFSdkManager::JsonAPI(platform::codec::dumpJson(Json{{"cmd", "/c/openAdv"}, {"data", request}}));
    platform::Frame::runFrames(2);
    QFSdkManager::JsonAPI(platform::codec::dumpJson(Json{{"cmd", "/c/closeAdv"}, {"data", request}}));
  }
  platform::Frame::runFrames(2);
  return 0;
}
