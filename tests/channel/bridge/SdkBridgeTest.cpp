/*
 * Exercises the JSON command channel with FakeSdkBridge in place of the SDK. An outgoing call
 * becomes one envelope with `cmd` and `data`, kept as text in `sdk->requests`. An incoming text is
 * parsed, checked for both fields and handed to the parser registered under exactly that path; bad
 * texts and throwing handlers end in the log, not in the caller. The fake has to be installed
 * before SdkBridge::init, which starts the middleware on it, and texts that arrive before init are
 * dropped.
 */
#include "channel/bridge/SdkBridge.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "channel/bridge/QFSdkMiddleware.h"
#include "channel/records/SdkCommands.h"
#include "channel/records/SdkStruct.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MessageTargets.h"
#include "platform/scene/Scene.h"
#include "tests/support/FakeSdkBridge.h"
#include "tests/support/GameTest.h"

namespace {

using QFSDK::Reflecter::QFSdkMiddleware;
using Json = SdkBridge::Json;

class SdkBridgeTest : public testing_support::GameTest {
 protected:
  // Init is left to the tests, because some of them change the fake, register parsers or send
  // texts before it.
  void SetUp() override {
    GameTest::SetUp();
    sdk = testing_support::FakeSdkBridge::install();
  }
  std::shared_ptr<testing_support::FakeSdkBridge> sdk;
};

TEST_F(SdkBridgeTest, InitCreatesOnePersistentObjectAndStartsTheMiddlewareOnce) {
  SdkBridge::init();
  SdkBridge::init();
  EXPECT_EQ(sdk->initCalls, 1);
  ASSERT_TRUE(SdkBridge::Inst);
  EXPECT_EQ(SdkBridge::Inst->gameObject()->name(), "SdkBridge");
  EXPECT_TRUE(QFSdkMiddleware::isAllowStartGame);
  EXPECT_TRUE(SdkBridge::isAllowStartGame());
  int named = 0;
  for (auto* root : platform::SceneManager::roots()) named += root->name() == "SdkBridge";
  EXPECT_EQ(named, 1);
  // Loading a scene destroys ordinary objects, so a live Inst afterwards shows that the object was
  // marked to persist.
  platform::SceneManager::loadScene("next");
  EXPECT_TRUE(SdkBridge::Inst);
}

TEST_F(SdkBridgeTest, StartPermissionWaitsForTheBridge) {
  // The fake holds back its answer, so init returns with the start permission still unset.
  sdk->answerInit = false;
  SdkBridge::init();
  EXPECT_FALSE(QFSdkMiddleware::isAllowStartGame);
}

TEST_F(SdkBridgeTest, SendWrapsCommandAndPayloadInOneEnvelope) {
  SdkBridge::init();
  // Null, an array and an empty object have to stay distinct in the envelope: a null payload is
  // written as `null`, neither left out nor turned into `{}`.
  SdkBridge::sendToSdk("/c/getBaseChannelInfo", nullptr);
  SdkBridge::sendToSdk("/c/postBulkstat", Json::array({"a", "b"}));
  SdkBridge::sendToSdk("/c/jumpLeisureSubject", Json::object());
  ASSERT_EQ(sdk->requests.size(), 3u);
  EXPECT_EQ(sdk->requests[0], R"({"cmd":"/c/getBaseChannelInfo","data":null})");
  EXPECT_EQ(sdk->requests[1], R"({"cmd":"/c/postBulkstat","data":["a","b"]})");
  EXPECT_EQ(sdk->requests[2], R"({"cmd":"/c/jumpLeisureSubject","data":{}})");
}

TEST_F(SdkBridgeTest, BrokenUtf8InAPayloadDoesNotThrowOutOfSend) {
  SdkBridge::init();
  // The byte 0xFF cannot occur in UTF-8, and a strict JSON dump would throw on it. The command
  // still has to go out, as a text that parses.
  EXPECT_NO_THROW(SdkBridge::sendToSdk("/c/useCdkey", Json{{"cdkStr", std::string("a\xff")}}));
  ASSERT_EQ(sdk->requests.size(), 1u);
  EXPECT_TRUE(Json::accept(sdk->requests[0]));
}

struct IncomingCase {
  const char* name;
  const char* text;
  const char* errorPart;  // nullptr: nothing may be logged
};

TEST_F(SdkBridgeTest, BadIncomingTextsAreLoggedAndDropped) {
  SdkBridge::init();
  int calls = 0;
  SdkBridge::registerCmd("/c/known", [&](const Json&) { ++calls; });
  // The cases follow the order of the checks. A bare `null` is valid JSON, so it fails at the
  // missing cmd and not at parsing, and a missing data gets a different message from a null one. A
  // path nobody registered, including one that differs only in case, is dropped without a log
  // line.
  const IncomingCase cases[] = {
      {"not json", "{nope", "解析sdk消息失败:"},
      {"no cmd", R"({"data":{}})", "SDKBridge.recieveFromSdk:消息没有cmd字段."},
      {"no data", R"({"cmd":"/c/known"})", "SDKBridge.recieveFromSdk:消息没有data字段."},
      {"json null", "null", "SDKBridge.recieveFromSdk:消息没有cmd字段."},
      {"cmd not a text", R"({"cmd":5,"data":{}})", "\"cmd\" is not a text"},
      {"data null", R"({"cmd":"/c/known","data":null})", "\"data\" is null"},
      {"unknown path", R"({"cmd":"/c/nobody","data":{"x":1}})", nullptr},
      {"path in other case", R"({"cmd":"/C/KNOWN","data":{}})", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs.clear();
    SdkBridge::recieveFromSdk(c.text);
    if (c.errorPart) {
      EXPECT_TRUE(logs.contains(platform::LogLevel::Error, c.errorPart));
    } else {
      EXPECT_TRUE(logs.lines().empty());
    }
  }
  // Several of the cases name /c/known, so zero calls shows that a faulty envelope does not get as
  // far as its parser.
  EXPECT_EQ(calls, 0);
  // The unparsable text itself is logged as well.
  logs.clear();
  SdkBridge::recieveFromSdk("{nope");
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "{nope"));
}

TEST_F(SdkBridgeTest, ALongTextThatDoesNotParseIsLoggedByItsStartAndLength) {
  SdkBridge::init();
  SdkBridge::registerCmd<SdkStruct::R_openAdvResult>(SdkCmd::kOpenAdvResult, [](const SdkStruct::R_openAdvResult&) {});
  // 199 ASCII bytes, then three-byte characters: the cut falls before the one that crosses byte 200.
  std::string text = "{" + std::string(198, 'x') + std::string(100000, 'y');
  // The first three-byte character fills bytes 200 to 202, so a cut at 200 would split it and
  // leave broken UTF-8. The logged start is therefore 199 bytes long, and the reported length is
  // 199 + 3 * 1000 = 3199.
  std::string cjk = "{" + std::string(198, 'x');
  for (int i = 0; i < 1000; ++i) cjk += "存";
  // The envelope itself parses; the failure comes later, when the record's whole-number `code` is
  // given a text of 5000 digits.
  std::string badPayload = std::string(R"({"cmd":"/c/openAdvResult","data":{"code":")") + std::string(5000, '1') + R"("}})";
  struct Case {
    const char* name;
    std::string text;
    std::string start;  // what the logged text begins with
    size_t bytes;
  } cases[] = {
      {"ascii", text, text.substr(0, 200), text.size()},
      {"cjk", cjk, cjk.substr(0, 199), cjk.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs.clear();
    SdkBridge::recieveFromSdk(c.text);
    // For the ascii case this is the first 200 bytes followed by "... (100199 bytes)", from 1 +
    // 198 + 100000.
    std::string want = c.start + "... (" + std::to_string(c.bytes) + " bytes)";
    EXPECT_EQ(logs.count(want), 1);
    // The clipped ascii text and its suffix take 218 bytes, which leaves room for the fixed words
    // of the message; an unclipped text would far exceed the limit.
    for (const auto& line : logs.lines()) EXPECT_LE(line.text.size(), 300u) << line.text.substr(0, 300);
  }
  // A payload its parser refuses is clipped the same way.
  logs.clear();
  SdkBridge::recieveFromSdk(badPayload);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "执行cmd:[/c/openAdvResult]异常"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "bytes)]失败"));
  for (const auto& line : logs.lines()) EXPECT_LE(line.text.size(), 300u) << line.text.substr(0, 300);
}

TEST_F(SdkBridgeTest, TypedParserReadsTheRecordStrictly) {
  SdkBridge::init();
  std::vector<SdkStruct::R_openAdvResult> got;
  SdkBridge::registerCmd<SdkStruct::R_openAdvResult>(SdkCmd::kOpenAdvResult,
                                                     [&](const SdkStruct::R_openAdvResult& r) { got.push_back(r); });
  // Empty data gives all defaults; an extra key is ignored.
  SdkBridge::recieveFromSdk(R"({"cmd":"/c/openAdvResult","data":{}})");
  SdkBridge::recieveFromSdk(R"({"cmd":"/c/openAdvResult","data":{"code":1,"msg":"ok","extra":[1]}})");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].code, 0);
  EXPECT_FALSE(got[0].userData.has_value());
  EXPECT_EQ(got[1].code, 1);
  EXPECT_EQ(got[1].msg, "ok");

  // "1" is not a whole number: both lines are logged and the handler does not run.
  logs.clear();
  SdkBridge::recieveFromSdk(R"({"cmd":"/c/openAdvResult","data":{"code":"1"}})");
  EXPECT_EQ(got.size(), 2u);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, R"(解析[{"code":"1"}]失败)"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "执行cmd:[/c/openAdvResult]异常"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "code"));
}

TEST_F(SdkBridgeTest, RecordsGoOutInDeclarationOrderWithUnsetTextsAsNull) {
  SdkBridge::init();
  SdkBridge::sendToSdk(SdkCmd::kSetVersion, SdkStruct::C_setVersion{});
  SdkStruct::C_openAdv open;
  open.advId = "a1";
  // A text that happens to hold JSON: it goes out as an escaped string, not as a nested object.
  open.userData = R"({"advName":"x"})";
  SdkBridge::sendToSdk(SdkCmd::kOpenAdv, open);
  ASSERT_EQ(sdk->requests.size(), 2u);
  EXPECT_EQ(sdk->requests[0],
            R"({"cmd":"/c/setVersion","data":{"patchChannel":null,"patchPid":null,"patchHash":null}})");
  EXPECT_EQ(sdk->requests[1],
            R"({"cmd":"/c/openAdv","data":{"advId":"a1","userData":"{\"advName\":\"x\"}","tag":null}})");
}

TEST_F(SdkBridgeTest, RawParserGetsThePayloadTree) {
  SdkBridge::init();
  Json got;
  SdkBridge::registerCmd("/c/useCdkey", [&](const Json& j) { got = j; });
  // Sent through the middleware, which passes it on to the same parsers. The payload has a `data`
  // field of its own, so the handler gets the outer one and finds the list one level further down.
  QFSdkMiddleware::recieveFromSdk(R"({"cmd":"/c/useCdkey","data":{"code":1,"data":[{"goodsid":3,"count":2}]}})");
  EXPECT_EQ(got["code"], 1);
  EXPECT_EQ(got["data"][0]["goodsid"], 3);
}

TEST_F(SdkBridgeTest, AThrowingHandlerIsLoggedAndTheNextMessageIsStillHandled) {
  SdkBridge::init();
  int calls = 0;
  SdkBridge::registerCmd("/c/boom", [&](const Json&) {
    // Counted before the throw, so that both deliveries show in the total.
    ++calls;
    throw std::runtime_error("handler broke");
  });
  SdkBridge::recieveFromSdk(R"({"cmd":"/c/boom","data":{}})");
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "执行cmd:[/c/boom]异常"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "handler broke"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "std::runtime_error"));
  // The same path again: a parser that threw stays registered and is called the next time.
  SdkBridge::recieveFromSdk(R"({"cmd":"/c/boom","data":{}})");
  EXPECT_EQ(calls, 2);
}

TEST_F(SdkBridgeTest, SecondRegistrationKeepsTheFirstParser) {
  SdkBridge::init();
  int first = 0, second = 0;
  SdkBridge::registerCmd("/c/payResult", [&](const Json&) { ++first; });
  // The duplicate is dropped with a warning, so whoever registers first owns the path.
  SdkBridge::registerCmd("/c/payResult", [&](const Json&) { ++second; });
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "the cmd has registed:/c/payResult"));
  SdkBridge::recieveFromSdk(R"({"cmd":"/c/payResult","data":{}})");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(SdkBridgeTest, HandlerMaySendAndRegisterFromInside) {
  SdkBridge::init();
  int later = 0;
  // Registering from here changes the set of parsers while one of them is running, so dispatch has
  // to tolerate that.
  SdkBridge::registerCmd("/c/a", [&](const Json&) {
    SdkBridge::sendToSdk("/c/next", nullptr);
    SdkBridge::registerCmd("/c/b", [&](const Json&) { ++later; });
  });
  SdkBridge::recieveFromSdk(R"({"cmd":"/c/a","data":{}})");
  SdkBridge::recieveFromSdk(R"({"cmd":"/c/b","data":{}})");
  EXPECT_EQ(sdk->requestsOf("/c/next").size(), 1u);
  EXPECT_EQ(later, 1);
}

TEST_F(SdkBridgeTest, HostMessagesToTheEntryMethodsReachTheParsers) {
  SdkBridge::init();
  int calls = 0;
  SdkBridge::registerCmd("/c/x", [&](const Json&) { ++calls; });
  // Each name is an entry method on the "SdkBridge" object, and the four lead to the same parsers.
  for (const char* method : {"js2vessel", "android2vessel", "ios2vessel", "cs2vessel"})
    platform::MessageTargets::send("SdkBridge", method, R"({"cmd":"/c/x","data":{}})");
  // Host messages are queued, so nothing runs until the next frame, which then delivers the four
  // together.
  EXPECT_EQ(calls, 0);
  runFrames(1);
  EXPECT_EQ(calls, 4);
}

TEST_F(SdkBridgeTest, TextsBeforeInitAreDropped) {
  int calls = 0;
  SdkBridge::registerCmd("/c/x", [&](const Json&) { ++calls; });
  QFSdkMiddleware::recieveFromSdk(R"({"cmd":"/c/x","data":{}})");
  EXPECT_EQ(calls, 0);
  SdkBridge::init();
  sdk->sendToGame(R"({"cmd":"/c/x","data":{}})");
  // One and not two: the registration made before init still holds, but the text that came before
  // it is not replayed.
  EXPECT_EQ(calls, 1);
}

}  // namespace
