// The gift-code service's reply: read by the SDK's gift-code module into the game's answer, which
// then goes through the game's command bridge to the SDK facade, as a redeemed code's goods do.
#include <cstdint>
#include <memory>
#include <string>

#include "channel/bridge/QFSDKBridge.h"
#include "channel/bridge/QFSdkMiddleware.h"
#include "channel/bridge/SdkBridge.h"
#include "channel/facade/mgrSdk.h"
#include "framework/data/FileRecord.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/scene/GameObject.h"
#include "sdk/modules/QFModuleCDK/QFModuleCDK.h"

namespace {

using namespace QFSDK::Reflecter;
using QFSDK::Modules::QFModuleCDK::QFModuleCDK;

// A channel that allows the start and drops what the game sends.
class SilentChannel : public QFSDKBridge {
 public:
  void initSDK(BoolCallback callback, TextCallback) override {
    if (callback) callback(true);
  }
  void request(const std::string&, TextCallback) override {}
  void readFile(const std::string&, FileCallback callback) override {
    if (callback) callback(platform::files::ReadResult::notFound());
  }
  bool writeFile(const std::string&, const std::string&) override { return true; }
  void deleteFile(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initOnce();
  QFSdkMiddleware::installBridge(std::make_shared<SilentChannel>());
  SdkBridge::init();
  platform::GameObject::create("Main")->addComponent<mgrSdk>();
  FileRecord::writeEnable = false;
  FileRecord::record = FileRecord::Record{{"__age__", "1"}, {"__version__", "2"}, {"__files__", ""}};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int calls = 0;
  platform::Json answer;
  QFModuleCDK::onReply(true, std::string(fuzz::text(data, size)),
                       [&](const std::optional<QFSDK::Tools::QFError>& err, const platform::Json& goods) {
                         ++calls;
                         answer = QFModuleCDK::answerOf(err, goods);
                       });
  if (calls != 1) fuzz::fail("the gift-code reply was answered " + std::to_string(calls) + " times");
  platform::Json message = platform::Json::object();
  message["cmd"] = "/c/useCdkey";
  message["data"] = answer;
  SdkBridge::recieveFromSdk(platform::codec::dumpJson(message));
  platform::Frame::runFrames(2);
  return 0;
}
