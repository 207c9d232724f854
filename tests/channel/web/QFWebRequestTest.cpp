/*
 * Drives the web request component against a loopback HTTP server: picture downloads with their
 * sharing and cache, then text answers to GET and POST. SetUp registers the routes, starts the
 * server and creates the component through Init, after which the tests reach it through Inst.
 * Handlers for downloads run from later frames, so a test issues its requests, steps frames until
 * the handlers have counted their answers, and then checks results, captured logs and the server's
 * request counts. A cached picture is the exception, as its handler runs inside the call.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/web/QFWebRequest.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestPictures.h"

using platform::Texture2D;
using testing_support::LoopbackServer;
using testing_support::runFramesUntil;

namespace {

class QFWebRequestTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    server.serve("/a.png", testing_support::makePng(16, 8), "image/png");
    // Has an image content type but a body that does not decode, so it fails in another way than
    // /missing.png, which has no route.
    server.serve("/bad.png", "not a picture", "image/png");
    server.serve("/policy", R"({"policyText":"hi"})", "application/json");
    // Echoes the body, so a test can read from the answer how the client encoded what it posted.
    server.post("/post", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "text/plain");
    });
    ASSERT_TRUE(server.start());
    QFWebRequest::Init();
    ASSERT_TRUE(QFWebRequest::Inst);
  }

  LoopbackServer server;
};

TEST_F(QFWebRequestTest, InitMakesAPersistentMainOnceAndLogsASecondCall) {
  EXPECT_TRUE(logs.contains("QFWebRequest 创建Main"));
  EXPECT_TRUE(logs.contains("QFWebRequest 初始化完成"));
  ASSERT_NE(platform::GameObject::find("Main"), nullptr);
  EXPECT_EQ(QFWebRequest::Inst->gameObject(), platform::GameObject::find("Main"));
  QFWebRequest::Init();
  EXPECT_TRUE(logs.contains("QFWebRequest 已初始化"));
  EXPECT_EQ(platform::GameObject::find("Main")->getComponents<QFWebRequest>().size(), 1u);
}

TEST_F(QFWebRequestTest, TwoRequestsForOneUrlShareOneDownloadInRequestOrder) {
  std::vector<std::string> order;
  std::vector<std::shared_ptr<Texture2D>> got;
  QFWebRequest::Inst->GetImageRequest(server.url("/a.png"), [&](auto p) {
    order.push_back("first");
    got.push_back(p);
    // Thrown after the handler has recorded itself: the exception must neither escape into the
    // frame loop nor keep the second handler from its turn.
    throw std::runtime_error("a broken handler");
  }, true);
  // Joins the download already under way although its last argument differs; the true of the first
  // request is enough to have the picture cached.
  QFWebRequest::Inst->GetImageRequest(server.url("/a.png"), [&](auto p) {
    order.push_back("second");
    got.push_back(p);
  }, false);
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(runFramesUntil([&] { return order.size() == 2; }));
  // Extra frames give a repeated call or a second download time to show before the counts are
  // checked.
  runFrames(3);
  EXPECT_EQ(server.requestCount("/a.png"), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  ASSERT_NE(got[0], nullptr);
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(got[0]->width(), 16);
  EXPECT_EQ(got[0]->height(), 8);
  EXPECT_TRUE(QFWebRequest::texture2dCallbacks.empty());

  // Cached by the first request: the next one is answered before the call returns.
  std::shared_ptr<Texture2D> cached;
  QFWebRequest::Inst->GetImageRequest(server.url("/a.png"), [&](auto p) { cached = p; }, true);
  EXPECT_EQ(cached, got[0]);
  EXPECT_EQ(QFWebRequest::Inst->GetFromCache(server.url("/a.png")), got[0]);

  // `cached` and `got` still share ownership here, so the handle turning empty shows that
  // ClearCache destroys the texture itself and does not merely drop its entry.
  platform::Ptr<Texture2D> handle(cached);
  QFWebRequest::Inst->ClearCache(server.url("/a.png"));
  EXPECT_FALSE(handle);
  EXPECT_EQ(QFWebRequest::Inst->GetFromCache(server.url("/a.png")), nullptr);
}

TEST_F(QFWebRequestTest, FailedPictureReachesEveryHandlerAsNullAndIsNotCached) {
  for (const std::string path : {"/bad.png", "/missing.png"}) {
    int calls = 0, nulls = 0;
    // Both requests start before a frame runs and share one download; with the retry below the
    // server counts 2 requests per path, not 3.
    for (int i = 0; i < 2; ++i)
      QFWebRequest::Inst->GetImageRequest(server.url(path), [&](auto p) {
        ++calls;
        nulls += p == nullptr;
      }, true);
    ASSERT_TRUE(runFramesUntil([&] { return calls == 2; })) << path;
    EXPECT_EQ(nulls, 2) << path;
    EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "_GetRequest Error:")) << path;
    EXPECT_TRUE(QFWebRequest::texture2dCache.empty());

    // Nothing was kept: the next request downloads again.
    bool again = false;
    QFWebRequest::Inst->GetImageRequest(server.url(path), [&](auto) { again = true; }, true);
    ASSERT_TRUE(runFramesUntil([&] { return again; }));
    EXPECT_EQ(server.requestCount(path), 2) << path;
  }
}

TEST_F(QFWebRequestTest, TextRequestsAnswerOnceAndLogTheirFailures) {
  struct Case {
    std::string label;
    std::function<void(QFWebRequest::TextHandler)> start;
    bool ok;
    std::string text;  // the answer, or a part of the error
    std::string log;   // error line prefix for failures
  } cases[] = {
      {"get", [&](auto cb) { QFWebRequest::Inst->GetRequest(server.url("/policy"), cb); }, true,
       R"({"policyText":"hi"})", ""},
      {"get 404", [&](auto cb) { QFWebRequest::Inst->GetRequest(server.url("/none"), cb); }, false, "404",
       "_GetRequest Error:"},
      {"get relative", [&](auto cb) { QFWebRequest::Inst->GetRequest("policy.json", cb); }, false, "absolute",
       "_GetRequest Error:"},
      {"post text", [&](auto cb) { QFWebRequest::Inst->PostRequest(server.url("/post"), std::string("a=1"), cb); },
       true, "a=1", ""},
      {"post form",
       [&](auto cb) {
         // The form is percent-encoded on its way: [1] comes back as %5B1%5D.
         QFWebRequest::Inst->PostRequest(server.url("/post"), QFWebRequest::FormFields{{"updata", "[1]"}}, cb);
       },
       true, "updata=%5B1%5D", ""},
      {"post text fails", [&](auto cb) { QFWebRequest::Inst->PostRequest(server.url("/nope"), std::string("x"), cb); },
       false, "404", "_PostRequest1 Error:"},
      {"post form fails",
       [&](auto cb) { QFWebRequest::Inst->PostRequest("nowhere", QFWebRequest::FormFields{{"k", "v"}}, cb); }, false,
       "absolute", "_PostRequest2 Error:"},
  };
  for (const auto& c : cases) {
    logs.clear();
    int calls = 0;
    // Starts as the opposite of the expected verdict, so the check passes only if the handler set
    // it.
    bool ok = !c.ok;
    std::string text;
    c.start([&](bool o, const std::string& t) {
      ++calls;
      ok = o;
      text = t;
    });
    // Even a URL refused as not absolute is reported from a later frame, not inside the call.
    EXPECT_EQ(calls, 0) << c.label;
    ASSERT_TRUE(runFramesUntil([&] { return calls > 0; })) << c.label;
    runFrames(3);
    EXPECT_EQ(calls, 1) << c.label;
    EXPECT_EQ(ok, c.ok) << c.label;
    if (c.ok) {
      EXPECT_EQ(text, c.text) << c.label;
    } else {
      EXPECT_NE(text.find(c.text), std::string::npos) << c.label << ": " << text;
      EXPECT_TRUE(logs.contains(platform::LogLevel::Error, c.log + text)) << c.label;
    }
  }
  // The last case to reach /post is the form, so this is the form's content type; the failing
  // posts after it go elsewhere.
  EXPECT_EQ(server.lastHeaders("/post").find("content-type")->second,
            "application/x-www-form-urlencoded;charset=utf-8");
}

}  // namespace
