// The package configuration as it reaches the in-process SDK from outside, by the input's first
// byte: 'h' the host page's configuration text, 'e' a configuration document that the harness
// wraps as the remote service sends it (the digest, then the Base64 text rotated by the build
// information's length), anything else the remote reply as it stands. The chosen configuration
// is installed and read back by every getter key the SDK reads; nothing is started from it, so
// an address in it is never called.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/assets/Resources.h"
#include "platform/codec/Json.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/files/Files.h"
#include "sdk/base/QFConfig.h"
#include "sdk/tools/QFTools.h"
#include "sdk/wasm/QFBridge.h"

using QFSDK::Base::QFConfig;
using QFSDK::Tools::QFTools;

namespace {
constexpr const char* kBuildInfo = "fuzz-build-2026";
const char* const kKeys[] = {"i_sdk_age_level_info_mode", "i_sdk_bulkstat_mode", "i_sdk_licence_info_mode",
                             "i_sdk_native_autoRefresh_intervals", "i_sdk_native_valid_show_count",
                             "s_common_close_vex", "s_game_name", "s_sdk_bulkstat_game_id", "s_sdk_bulkstat_url",
                             "s_sdk_cdk_app_id", "s_sdk_cdk_url", "s_sdk_vex_addr", "s_sdk_vex_channel_id",
                             "s_sdk_vex_game_id", "s_sdk_vex_version", "s_sdk_module_list", "t_sdk_vex_default_vex",
                             "t_sdk_demo_adv_setting", ""};

class HostPage : public QFSDK::Wasm::QFIBridge {
 public:
  std::string GetOutConfig() override { return text; }
  std::string text;
};
std::shared_ptr<HostPage> host;
std::string resourceRoot;

void readBack() {
  for (const char* key : kKeys) {
    (void)QFConfig::getStringValue(key);
    (void)QFConfig::getIntValue(key, 0);
    (void)QFConfig::getBoolValue(key, false);
    (void)QFConfig::GetJsonData(key);
  }
  if (!platform::codec::tryParseJson(QFConfig::mergeJsonString())) fuzz::fail("the merged configuration does not parse");
  if (!platform::codec::tryParseJson(QFConfig::localJsonString())) fuzz::fail("the local configuration does not parse");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initOnce();
  // The shipped package configuration beside a build record, so the host page is asked.
  resourceRoot = (std::filesystem::path(platform::Application::persistentDataPath()) / "res").string();
  std::string shipped = platform::files::readFile(std::filesystem::path(FUZZ_SDK_CONFIG_DIR) / "cConfig.json");
  if (!platform::files::writeFileAtomic(std::filesystem::path(resourceRoot) / "cConfig.json", shipped) ||
      !platform::files::writeFileAtomic(std::filesystem::path(resourceRoot) / "qf_build_info.txt", kBuildInfo))
    fuzz::fail("cannot write the harness's resources");
  platform::Resources::setRoot(resourceRoot);
  host = std::make_shared<HostPage>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char mode = static_cast<char>(data[0]);
  std::string rest(fuzz::text(data + 1, size - 1));
  auto install = [](platform::Json config) { QFConfig::SetLocalJsonData(std::move(config)); };
  if (mode == 'h') {
    // An empty text is no host configuration: the SDK would ask the remote service instead.
    if (rest.empty()) return 0;
    host->text = rest;
    QFSDK::Wasm::QFBridge::install(host);
    bool after = false;
    QFConfig::RequestConfig(install, [&] { after = true; });
    QFSDK::Wasm::QFBridge::install(nullptr);
    if (!after) fuzz::fail("the host page's configuration did not finish the request");
  } else {
    std::string digest = QFTools::MD5(kBuildInfo);
    std::string reply = rest;
    if (mode == 'e') {
      std::string encoded = QFTools::Base64Encode(rest);
      size_t n = std::string(kBuildInfo).size();
      // The service rotates the text left by n; the reader rotates it back.
      if (encoded.size() >= n) encoded = encoded.substr(n) + encoded.substr(0, n);
      reply = digest + encoded;
    }
    QFConfig::finishRemote(true, reply, digest, kBuildInfo, install, nullptr);
  }
  readBack();
  platform::Frame::runFrames(1);
  return 0;
}
