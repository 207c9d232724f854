/*
 * Checks the HTTP helper by sending real requests to a loopback server and looking at what
 * arrived. The server's handlers note the last GET target and POST body under a mutex, since they
 * run on another thread. await() wraps a send, runs frames until the callback fires and checks
 * that it fires exactly once. The tests cover address building, the scrambled body with its
 * headers, and failures, which come back through the same callback.
 */
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "sdk/tools/QFHttp.h"
#include "sdk/tools/QFLog.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackServer.h"

using namespace QFSDK::Tools;
using testing_support::runFramesUntil;

namespace {

class SdkHttp : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Tests below look for QFLog lines, and an info line logged while debug is off leaves no
    // trace.
    QFLog::setDebug(true);
    server.get("/h5/getdata/", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(m);
      // The raw request target keeps the percent encoding, which the server's parsed parameters
      // would already have undone.
      target = req.target;
      res.set_content(R"({"code":1})", "application/json");
    });
    server.post("/stat", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(m);
      body = req.body;
      res.set_content("ok", "text/plain");
    });
    ASSERT_TRUE(server.start());
    QFHttp::Init();
  }

  // Waits for exactly one answer.
  std::pair<bool, std::string> await(const std::function<void(QFHttp::Callback)>& send) {
    int calls = 0;
    std::pair<bool, std::string> out;
    send([&](bool ok, const std::string& text) {
      ++calls;
      out = {ok, text};
    });
    // No answer may arrive inside the send call itself, not even for an address that is refused at
    // once. Callers can rely on the callback coming in a later frame.
    EXPECT_EQ(calls, 0);
    runFramesUntil([&] { return calls > 0; });
    // Some extra frames give a wrongly repeated callback the chance to show up in the count.
    runFrames(3);
    EXPECT_EQ(calls, 1);
    return out;
  }

  testing_support::LoopbackServer server;
  // Guards target and body, which are written on the server's thread and read by the test.
  std::mutex m;
  std::string target, body;
};

TEST_F(SdkHttp, InitInstallsOnePersistentComponentOnMain) {
  runFrames(1);
  ASSERT_NE(QFHttp::Inst(), nullptr);
  // With an instance already present a second Init() logs a line and adds no component, so the
  // count on Main stays 1.
  QFHttp::Init();
  EXPECT_TRUE(logs.contains("QFSDK/Tools/QFHttp: QFHttp 已初始化"));
  auto* main = platform::GameObject::find("Main");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->persistent());
  EXPECT_EQ(main->getComponents<QFHttp>().size(), 1u);
}

TEST_F(SdkHttp, QueryIsPercentEncodedInInsertionOrder) {
  auto [ok, text] = await([&](QFHttp::Callback cb) {
    QFHttp::GetRequest(server.url("/h5/getdata/"), {{"gameid", "g1"}, {"uid", "a b"}}, cb);
  });
  EXPECT_TRUE(ok) << text;
  EXPECT_EQ(text, R"({"code":1})");
  std::lock_guard lock(m);
  // A space in a value is sent as %20, not as a plus sign.
  EXPECT_EQ(target, "/h5/getdata/?gameid=g1&uid=a%20b");
}

TEST_F(SdkHttp, EmptyDictionaryRequestsTheBareAddress) {
  await([&](QFHttp::Callback cb) { QFHttp::GetRequest(server.url("/h5/getdata/"), {}, cb); });
  std::lock_guard lock(m);
  // Without parameters not even a trailing question mark is added.
  EXPECT_EQ(target, "/h5/getdata/");
}

TEST_F(SdkHttp, ScrambleKeyDependsOnlyOnTheByteCount) {
  EXPECT_NE(QFHttp::scrambleKey(127), QFHttp::scrambleKey(128));
  // The key comes from the remainder of the byte count, so 3 and 3 plus the modulus share one.
  EXPECT_EQ(QFHttp::scrambleKey(3), QFHttp::scrambleKey(3 + QFHttp::scrambleModulus()));
  EXPECT_EQ(QFHttp::scrambleKey(static_cast<size_t>(QFHttp::scrambleModulus())), QFHttp::scrambleModulus())
      << "a count that divides evenly uses the modulus itself, never 0";
  std::string a(127, 'a'), b(128, 'a');
  // Both texts begin with the same letter, so the first bytes can differ only through the key of
  // their lengths.
  EXPECT_NE(QFHttp::scramble(a)[0], QFHttp::scramble(b)[0]);
  // Scrambling keeps the length, so the second pass derives the same key and the XOR cancels out.
  EXPECT_EQ(QFHttp::scramble(QFHttp::scramble(b)), b);
}

TEST_F(SdkHttp, ScrambledPostSendsXoredBytesWithTheEncryptionHeaders) {
  // The two Chinese characters take three UTF-8 bytes each, so the text has 14 characters but 18
  // bytes. A key taken from the character count would not match.
  std::string content = R"([["100","统计"]])";
  auto [ok, text] = await([&](QFHttp::Callback cb) { QFHttp::PostEncryption(server.url("/stat"), content, cb); });
  EXPECT_TRUE(ok) << text;
  auto h = server.lastHeaders("/stat");
  EXPECT_EQ(h.find("isEncrypt")->second, "1");
  EXPECT_EQ(h.find("Content-Type")->second, "application/octet-stream");
  std::lock_guard lock(m);
  ASSERT_EQ(body.size(), content.size());
  uint8_t k = QFHttp::scrambleKey(content.size());
  // Both sides go through uint8_t because, where char is signed, a byte such as 0xE7 would widen
  // to a negative int and not equal the XOR result.
  for (size_t i = 0; i < body.size(); ++i)
    EXPECT_EQ(static_cast<uint8_t>(body[i]), static_cast<uint8_t>(content[i]) ^ k) << i;
}

TEST_F(SdkHttp, RelativeAddressSendsNothingAndAnswersFalseOnce) {
  int before = server.requestCount();
  // None of the three addresses has a scheme and host, with or without a leading slash. Each
  // sender must still report false and a text through its callback.
  auto get = await([&](QFHttp::Callback cb) { QFHttp::GetRequest("h5/getdata/", {{"a", "b"}}, cb); });
  auto post = await([&](QFHttp::Callback cb) { QFHttp::PostRequest("/stat", QFHttp::Dictionary{{"a", "b"}}, cb); });
  auto enc = await([&](QFHttp::Callback cb) { QFHttp::PostEncryption("stat", "x", cb); });
  for (auto* r : {&get, &post, &enc}) {
    EXPECT_FALSE(r->first);
    EXPECT_FALSE(r->second.empty());
  }
  // An unchanged count shows that the refusal happened before anything went out.
  EXPECT_EQ(server.requestCount(), before);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "QFSDK/Tools/QFHttp: 转 uri 失败"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "QFSDK/Tools/QFHttp: _GetRequest Error:"));
}

TEST_F(SdkHttp, HttpErrorStatusIsAFailureWithItsText) {
  auto [ok, text] = await([&](QFHttp::Callback cb) { QFHttp::GetRequest(server.url("/nothing"), cb); });
  EXPECT_FALSE(ok);
  // A status such as 404 counts as failure even though the server answered, and the text names the
  // code.
  EXPECT_NE(text.find("404"), std::string::npos) << text;
}

}  // namespace
