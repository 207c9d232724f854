/*
 * Tests the layers that connect a host with the SDK: the in-process bridge behind the middleware,
 * file access through the native bridge, callbacks from JavaScript, and the web handler. They
 * share one pattern, in which a caller hands over a callback and the answer is routed back to it,
 * by key or id where several may be open. The tests therefore check both that the right callback
 * fires and that malformed, unknown or used-up messages reach none.
 */
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "channel/bridge/QFSdkMiddleware.h"
#include "platform/files/Files.h"
#include "sdk/reflecter/NativeBridge.h"
#include "sdk/reflecter/QFJSBridge.h"
#include "sdk/wasm/QFBridge.h"
#include "sdk/wasm/QFSdkHandler.h"
#include "tests/sdk/base/SdkManagerFixture.h"

using QFSDK::Reflecter::NativeBridge;
using QFSDK::Reflecter::QFJSBridge;
using QFSDK::Reflecter::QFSdkMiddleware;
using platform::Json;

namespace {

class HostBridges : public sdk_test::SdkManagerTest {};

TEST_F(HostBridges, MiddlewareAnswersInProcessOnThisPlatform) {
  compose::installSdkBridge();
  install();
  // A pointer cast gives null for another bridge type, so a wrong installation fails the check
  // instead of throwing.
  EXPECT_NE(dynamic_cast<NativeBridge*>(&QFSdkMiddleware::sdkBridge()), nullptr);
  std::vector<std::string> got;
  // The receiver is set before init so that no answer can arrive without one.
  QFSdkMiddleware::respone([&](const std::string& t) { got.push_back(t); });
  QFSdkMiddleware::init();
  // Waits for the start permission before sending, because init finishes over several frames.
  ASSERT_TRUE(testing_support::runFramesUntil([] { return QFSdkMiddleware::isAllowStartGame; }, 5));
  QFSdkMiddleware::request(R"({"cmd":"/c/getBaseChannelInfo","data":null})", nullptr);
  QFSdkMiddleware::setVersion(nullptr);
  runSeconds(0.3f);
  // Has to stop the test on a wrong count, since the next two lines index into the vector. Their
  // order also shows that answers come in the order of the calls.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(platform::codec::parseJson(got[0])["cmd"], "/c/getBaseChannelInfoResult");
  EXPECT_EQ(platform::codec::parseJson(got[1])["cmd"], "/c/channelInfoResult");
}

TEST_F(HostBridges, SaveFilesLiveInTheGameFolderAndAMissingOneReadsMissingAtOnce) {
  NativeBridge bridge;
  std::optional<platform::files::ReadResult> got;
  bridge.readFile("record_proj38", [&](const platform::files::ReadResult& r) { got = r; });
  ASSERT_TRUE(got.has_value());  // before returning
  EXPECT_TRUE(got->missing());
  EXPECT_TRUE(bridge.writeFile("side/vesselVersion", "1.0"));
  EXPECT_EQ(platform::files::readFile(dataDir / "game" / "side" / "vesselVersion"), "1.0");
  // Empties the old result so that the following check can only pass if the callback runs again.
  got.reset();
  bridge.readFile("side/vesselVersion", [&](const platform::files::ReadResult& r) { got = r; });
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->text, "1.0");
  bridge.deleteFile("side/vesselVersion");
  EXPECT_FALSE(std::filesystem::exists(dataDir / "game" / "side" / "vesselVersion"));
  got.reset();
  // The path leads out of the game folder. It is reported as unreadable and not as missing, so a
  // caller can tell a refused path from a save that does not exist yet.
  bridge.readFile("../escape", [&](const platform::files::ReadResult& r) { got = r; });
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->unreadable());
}

TEST_F(HostBridges, JsCallbacksGetIncreasingKeysAndCheckTheirArguments) {
  int calls = 0;
  int lastWhole = 0;
  std::string lastText;
  std::string once = QFJSBridge::registerCallback(std::function<void(int, std::string)>([&](int w, std::string t) {
    ++calls;
    lastWhole = w;
    lastText = t;
  }));
  // The extra true keeps this callback registered after a call; the one above is removed by its
  // first successful call.
  std::string always = QFJSBridge::registerCallback(std::function<void()>([&] { ++calls; }), true);
  // The exact numbers hold only while nothing else has registered a callback since the counter
  // began.
  EXPECT_EQ(once, "QFJSBridge_key:1");
  EXPECT_EQ(always, "QFJSBridge_key:2");

  auto msg = [](const std::string& key, const Json& values) {
    return platform::codec::dumpJson(Json{{"key", key}, {"values", values}});
  };
  // The next three messages fail on type, count and shape: 1.5 is not an int, one value is too few
  // for two parameters, and "nope" is not an array. None of them uses up the one-time callback,
  // which still accepts the valid message afterwards.
  QFJSBridge::recieveFromJS(msg(once, Json::array({1.5, "a"})));
  EXPECT_TRUE(logs.contains("args type not matching:1.5"));
  QFJSBridge::recieveFromJS(msg(once, Json::array({1})));
  EXPECT_TRUE(logs.contains("args size not matching:" + once));
  QFJSBridge::recieveFromJS(msg(once, "nope"));
  EXPECT_TRUE(logs.contains("recieveFromJS values:" + once));
  EXPECT_EQ(calls, 0);
  QFJSBridge::recieveFromJS(msg(once, Json::array({7, "seven"})));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastWhole, 7);
  EXPECT_EQ(lastText, "seven");
  QFJSBridge::recieveFromJS(msg(once, Json::array({7, "seven"})));
  EXPECT_TRUE(logs.contains("recieveFromJS not contain key:" + once));
  EXPECT_EQ(calls, 1);
  QFJSBridge::recieveFromJS(msg(always, Json::array()));
  QFJSBridge::recieveFromJS(msg(always, Json::array()));
  // One call through the one-time key plus two through the permanent one.
  EXPECT_EQ(calls, 3);
  QFJSBridge::removeCallback(always);
  // Text that cannot be parsed yields no key, so it ends in the same log line as an unknown key,
  // with nothing after the colon.
  QFJSBridge::recieveFromJS("not json");
  EXPECT_TRUE(logs.contains("recieveFromJS not contain key:"));
}

TEST_F(HostBridges, WebHandlerRoutesHostAnswersByCallbackId) {
  using namespace QFSDK::Wasm;
  // There is no bridge until the static Init creates it, so the order of these lines matters.
  EXPECT_EQ(QFBridge::Instance(), nullptr);
  QFSdkHandler::Init();
  ASSERT_NE(QFBridge::Instance(), nullptr);
  EXPECT_EQ(QFBridge::Instance()->GetOutConfig(), "");

  auto& h = QFSdkHandler::instance();
  std::vector<bool> inits;
  std::vector<std::string> responses;
  h.Init([&](bool ok) { inits.push_back(ok); }, [&](const std::string& r) { responses.push_back(r); });
  ASSERT_EQ(h.InitOptionList.size(), 1u);
  // The id is generated inside the handler, so the test reads it from the table in order to answer
  // as the host would.
  std::string id = h.InitOptionList.begin()->first;
  // The host's format nests JSON as text: res is dumped once by itself and then again as a string
  // inside the outer message.
  auto cb = [&](const std::string& type, const Json& res) {
    return platform::codec::dumpJson(
        Json{{"callbackId", id}, {"type", type}, {"res", platform::codec::dumpJson(res)}});
  };
  // A response is passed on even before init has been answered. The same id serves all three
  // messages, so the init entry must outlive its first answer.
  h.InitCallback(cb("response", {{"response", "r1"}}));
  h.InitCallback(cb("init", {{"bSuccess", true}}));
  h.InitCallback(cb("response", {{"response", "r2"}}));
  EXPECT_EQ(inits, std::vector<bool>{true});
  EXPECT_EQ(responses, (std::vector<std::string>{"r1", "r2"}));
  // Broken text and an unknown id are both dropped, leaving the single init result from before.
  h.InitCallback("{broken");
  h.InitCallback(platform::codec::dumpJson(Json{{"callbackId", "other"}, {"type", "init"}, {"res", "{}"}}));
  EXPECT_EQ(inits.size(), 1u);

  std::optional<std::string> read;
  h.ReadFile("f", [&](const std::string& t) { read = t; });
  ASSERT_EQ(h.ReadFileOptionList.size(), 1u);
  std::string rid = h.ReadFileOptionList.begin()->first;
  h.ReadFileCallback(platform::codec::dumpJson(
      Json{{"callbackId", rid}, {"type", "read"}, {"res", platform::codec::dumpJson(Json{{"result", "text"}})}}));
  EXPECT_EQ(read, "text");
  // Unlike init, a read is answered once, so its entry must be gone after the callback or finished
  // reads would pile up.
  EXPECT_TRUE(h.ReadFileOptionList.empty());
}

}  // namespace
