// The bridge's incoming commands: texts from the channel SDK as the middleware hands them to the
// game, with the SDK facade's parsers registered (channel answers, remote configuration, payments,
// the cloud copy), and the frames that deliver what they queue.
#include <cstdint>
#include <memory>
#include <string>

#include "channel/bridge/QFSDKBridge.h"
#include "channel/bridge/QFSdkMiddleware.h"
#include "channel/bridge/SdkBridge.h"
#include "channel/facade/mgrSdk.h"
#include "framework/data/FileRecord.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace {

using namespace QFSDK::Reflecter;

// A channel that allows the start, keeps the game's message sink and drops what the game sends.
class SilentChannel : public QFSDKBridge {
 public:
  void initSDK(BoolCallback callback, TextCallback resCallback) override {
    toGame = std::move(resCallback);
    if (callback) callback(true);
  }
  void request(const std::string&, TextCallback) override {}
  void readFile(const std::string&, FileCallback callback) override {
    if (callback) callback(platform::files::ReadResult::notFound());
  }
  bool writeFile(const std::string&, const std::string&) override { return true; }
  void deleteFile(const std::string&) override {}
  TextCallback toGame;
};

std::shared_ptr<SilentChannel> channel;
// The bridge logs at most 200 bytes of a text it cannot read, with its framing around them.
constexpr size_t kLongestErrorLine = 512;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initOnce();
  channel = std::make_shared<SilentChannel>();
  QFSdkMiddleware::installBridge(channel);
  SdkBridge::init();
  platform::GameObject::create("Main")->addComponent<mgrSdk>();
  FileRecord::writeEnable = false;
  FileRecord::record = FileRecord::Record{{"__age__", "1"}, {"__version__", "2"}, {"__files__", ""}};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(fuzz::text(data, size));
  platform::LogCapture logs;
  if (channel->toGame) channel->toGame(text);
  platform::Frame::runFrames(2);
  // A text that does not parse is logged by its start: an error line never carries a whole
  // outside text.
  for (const auto& line : logs.lines())
    if (line.level == platform::LogLevel::Error && line.text.size() > kLongestErrorLine)
      fuzz::fail("an error line of " + std::to_string(line.text.size()) + " bytes: " + line.text.substr(0, 200));
  return 0;
}
