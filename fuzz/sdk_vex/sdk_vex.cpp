// The remote configuration service's reply ("vex") as the in-process SDK reads it: merged over the
// package's defaults by key prefix, read back by the getters, and carried in the channel result
// that answers the game's version report; every text the game then receives must parse. The SDK
// starts from the shipped package configuration, with its service address on a closed loopback
// port, so a repeated request never leaves the machine.
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/assets/Resources.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "sdk/base/QFConfig.h"
#include "sdk/base/QFSdkManager.h"
#include "sdk/base/QFVex.h"

using QFSDK::Base::QFConfig;
using QFSDK::Base::QFSdkManager;
using QFSDK::Base::QFVex;

namespace {
const char* const kKeys[] = {"s_sdk_vex_addr", "i_sdk_statis_open", "t_sdk_vex_default_vex", "o_config", "s_name",
                             "i_level", "b_switch", ""};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initOnce();
  platform::Resources::setRoot(FUZZ_SDK_CONFIG_DIR);
  static bool started = false;
  QFSdkManager::Init([](bool) { started = true; }, [](const std::string& text) {
    if (!platform::codec::tryParseJson(text)) fuzz::fail("the SDK delivered a text that does not parse: " + text);
  });
  platform::Frame::runUntil([] { return started; }, 600);
  if (!started) fuzz::fail("the SDK did not start from " FUZZ_SDK_CONFIG_DIR);
  platform::Json local = QFConfig::Instance().localJsonData();
  if (!local.is_object()) local = platform::Json::object();
  local["s_sdk_vex_addr"] = "http://127.0.0.1:9/h5/getdata/";
  QFConfig::SetLocalJsonData(local);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& vex = QFVex::Instance();
  vex.onReply(true, std::string(fuzz::text(data, size)));
  if (!vex.mergeJsonData().is_object()) fuzz::fail("the merged configuration is not an object");
  std::string merged;
  QFVex::getTrimVexString([&](const std::string& text) { merged = text; });
  if (!platform::codec::tryParseJson(merged)) fuzz::fail("the merged configuration text does not parse");
  for (const char* key : kKeys) {
    (void)QFVex::getStringValue(key);
    (void)QFVex::getBoolValue(key, false);
    (void)QFVex::getIntValue(key, 0);
    (void)QFVex::GetJsonData(key);
  }
  QFSdkManager::JsonAPI(R"({"cmd":"/c/setVersion","data":{}})");
  platform::Frame::runFrames(3);
  return 0;
}
