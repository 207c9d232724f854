/*
 * Plays the SDK's part in memory: requests are logged as raw text and save files live in a map
 * that tests can fill or inspect directly. The text callback handed over by initSDK is the route
 * back to the game, so sendToGame has no effect until the start has been requested.
 */
#include "tests/support/FakeSdkBridge.h"

#include "app/compose/Compose.h"
#include "channel/bridge/QFSdkMiddleware.h"

namespace testing_support {

std::shared_ptr<FakeSdkBridge> FakeSdkBridge::install() {
  auto bridge = std::make_shared<FakeSdkBridge>();
  QFSDK::Reflecter::QFSdkMiddleware::installBridge(bridge);
  compose::installSdkBridge();
  compose::installLinks();
  return bridge;
}

void FakeSdkBridge::sendToGame(const std::string& text) {
  if (resCallback_) resCallback_(text);
}

std::vector<nlohmann::ordered_json> FakeSdkBridge::requestsOf(const std::string& cmd) const {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& text : requests) {
    // With exceptions off, text that is not JSON parses to a discarded value, which fails
    // is_object() and is skipped.
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_object() && j.value("cmd", "") == cmd) out.push_back(j);
  }
  return out;
}

void FakeSdkBridge::initSDK(QFSDK::Reflecter::BoolCallback callback, QFSDK::Reflecter::TextCallback resCallback) {
  ++initCalls;
  // Stored before the start is answered, so a text sent from inside that callback already reaches
  // the game.
  resCallback_ = std::move(resCallback);
  if (answerInit && callback) callback(allowStart);
}

// The callback is dropped: a request gets no answer of its own, and a test replies through
// sendToGame.
void FakeSdkBridge::request(const std::string& cmd, QFSDK::Reflecter::TextCallback) { requests.push_back(cmd); }

void FakeSdkBridge::readFile(const std::string& file, QFSDK::Reflecter::FileCallback callback) {
  auto it = files.find(file);
  if (!callback) return;
  // Answers before readFile returns, and a missing file is reported as not found rather than as
  // empty content.
  callback(it == files.end() ? platform::files::ReadResult::notFound() : platform::files::ReadResult::found(it->second));
}

bool FakeSdkBridge::writeFile(const std::string& file, const std::string& data) {
  files[file] = data;
  return true;
}

void FakeSdkBridge::deleteFile(const std::string& file) { files.erase(file); }

}  // namespace testing_support
