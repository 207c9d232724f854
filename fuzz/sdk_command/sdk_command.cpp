// The in-process SDK's command entry: command texts as the game (or a channel page) sends them,
// with the SDK started from the shipped package configuration (no remote configuration, no
// statistics upload: nothing leaves the machine), and the frames that deliver its answers.
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/assets/Resources.h"
#include "platform/core/Frame.h"
#include "sdk/base/QFSdkManager.h"

using QFSDK::Base::QFSdkManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initOnce();
  platform::Resources::setRoot(FUZZ_SDK_CONFIG_DIR);
  static bool started = false;
  QFSdkManager::Init([](bool) { started = true; }, [](const std::string&) {});
  platform::Frame::runUntil([] { return started; }, 600);
  if (!started) fuzz::fail("the SDK did not start from " FUZZ_SDK_CONFIG_DIR);
  QFSdkManager::JsonAPI(R"({"cmd":"/c/setVersion","data":{}})");
  platform::Frame::runFrames(30);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QFSdkManager::JsonAPI(std::string(fuzz::text(data, size)));
  platform::Frame::runFrames(3);
  return 0;
}
