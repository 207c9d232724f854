/*
 * Checks URL encoding, query GETs, form, text and raw POSTs, failure texts and default limits of
 * the text requests. Tests that need a server hand `await` a lambda that starts one request;
 * `await` supplies the callback, runs frames until the answer arrives and returns it as a Reply.
 * Route handlers record what reached the server, and the tests compare that with what they sent.
 * The handlers run on the server's threads, so the record is written and read under one mutex.
 */
#include <chrono>
#include <optional>
#include <thread>
#include <string>

#include <gtest/gtest.h>

#include "platform/net/Http.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackServer.h"

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::runFramesUntil;

namespace {

// What one request answered; the call count is kept so that a repeated answer is noticed.
struct Reply {
  bool ok = false;
  std::string text;
  int calls = 0;
};

class Http : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    server.get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(m);
      lastTarget = req.target;
      res.set_content("got", "text/plain");
    });
    server.get("/silent", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    server.post("/post", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(m);
      lastBody = req.body;
      res.set_content("posted:" + std::to_string(req.body.size()), "text/plain");
    });
    ASSERT_TRUE(server.start());
  }

  // Starts a request through `start` and waits for its one answer.
  template <class F>
  Reply await(F start) {
    Reply r;
    bool answered = false;
    start([&](bool ok, const std::string& text) {
      ++r.calls;
      r.ok = ok;
      r.text = text;
      answered = true;
    });
    EXPECT_FALSE(answered) << "answered inside the call";
    runFramesUntil([&] { return answered; });
    // Three frames past the answer let a duplicate callback raise the count to 2. If no answer
    // came at all, the count is 0 and the check fails too.
    runFrames(3);
    EXPECT_EQ(r.calls, 1);
    return r;
  }

  std::string target() {
    std::lock_guard lock(m);
    return lastTarget;
  }
  std::string body() {
    std::lock_guard lock(m);
    return lastBody;
  }

  LoopbackServer server;
  std::mutex m;
  std::string lastTarget, lastBody;
};

TEST(HttpEncoding, PercentEncodingKeepsOnlyUnreservedCharacters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a b", "a%20b"},   {"AZaz09-._~", "AZaz09-._~"}, {"a+b&c=d", "a%2Bb%26c%3Dd"},
      {"/?#", "%2F%3F%23"}, {"中", "%E4%B8%AD"},         {"", ""},
  };
  // A space is byte 0x20 and becomes %20, not a plus. The Chinese character is three bytes in
  // UTF-8, E4 B8 AD, and each is escaped by itself.
  for (auto& c : cases) EXPECT_EQ(net::percentEncode(c.in), c.out) << c.in;
  // With no pairs, no question mark is added.
  EXPECT_EQ(net::buildQueryUrl("http://h/p", {}), "http://h/p");
  // z stays ahead of a: pairs are not sorted by key.
  EXPECT_EQ(net::buildQueryUrl("http://h/p", {{"z", "1"}, {"a", "x y"}}), "http://h/p?z=1&a=x%20y");
}

TEST_F(Http, QueryGetSendsPairsInInsertionOrder) {
  auto r = await([&](net::TextCallback cb) {
    net::getQuery(server.url("/echo"), {{"gameid", "g1"}, {"uid", "a b"}, {"b", "2"}}, cb);
  });
  EXPECT_TRUE(r.ok) << r.text;
  EXPECT_EQ(r.text, "got");
  // The recorded target is still in its raw form, so the escape %20 is visible here.
  EXPECT_EQ(target(), "/echo?gameid=g1&uid=a%20b&b=2");
}

TEST_F(Http, FormAndRawPostsCarryTheirBodiesAndHeaders) {
  auto form = await([&](net::TextCallback cb) { net::postForm(server.url("/post"), {{"k", "v w"}, {"n", "1"}}, cb); });
  EXPECT_TRUE(form.ok) << form.text;
  EXPECT_EQ(body(), "k=v%20w&n=1");
  EXPECT_EQ(server.lastHeaders("/post").find("Content-Type")->second, net::kFormContentType);

  auto text = await([&](net::TextCallback cb) { net::postText(server.url("/post"), "a b&c", cb); });
  EXPECT_TRUE(text.ok) << text.text;
  // postText sends the string as it stands: space and ampersand are not escaped, although the
  // content type is the one for forms.
  EXPECT_EQ(body(), "a b&c");
  EXPECT_EQ(server.lastHeaders("/post").find("Content-Type")->second, net::kFormContentType);

  // The length is given because the first byte is 0; built from the pointer alone, the string
  // would be empty. Three bytes plus the four of " raw" make 7.
  std::string bytes("\x00\xff\x01 raw", 7);
  auto raw = await([&](net::TextCallback cb) {
    net::postRaw(server.url("/post"), bytes, {{"Content-Type", "application/octet-stream"}, {"isEncrypt", "1"}}, cb);
  });
  EXPECT_TRUE(raw.ok) << raw.text;
  EXPECT_EQ(raw.text, "posted:7");
  EXPECT_EQ(body(), bytes);
  auto h = server.lastHeaders("/post");
  EXPECT_EQ(h.find("isEncrypt")->second, "1");
  EXPECT_EQ(h.find("Content-Type")->second, "application/octet-stream");
  // curl can add an Expect header to a post on its own; none may arrive.
  EXPECT_EQ(h.count("Expect"), 0u);

  // Without a content type of its own, curl makes none up.
  await([&](net::TextCallback cb) { net::postRaw(server.url("/post"), "x", {{"X-Only", "1"}}, cb); });
  EXPECT_EQ(server.lastHeaders("/post").count("Content-Type"), 0u);
}

TEST_F(Http, FailuresAnswerFalseWithAnErrorTextOnce) {
  for (std::string url : {std::string("/relative/path"), std::string("ftp://127.0.0.1/x"), server.url("/missing")}) {
    auto r = await([&](net::TextCallback cb) { net::getText(url, cb); });
    EXPECT_FALSE(r.ok) << url;
    EXPECT_FALSE(r.text.empty()) << url;
  }
  EXPECT_EQ(server.requestCount("/relative/path"), 0);
}

TEST_F(Http, FailureTextsNameTheStatusOrTheTimeOut) {
  struct Case {
    std::string url;
    double timeout;
    std::string errorPart;
  } cases[] = {
      {server.url("/missing"), 30, "404 Not Found"},
      {"not a url", 30, "not an absolute"},
      {server.url("/silent"), 0.3, "Timeout"},
  };
  for (const auto& c : cases) {
    net::TransferLimits limits = net::textLimits();
    // Keeps the usual text limits and changes just the total time. /silent waits 1.5 s, so 0.3 s
    // runs out first, while 30 s leaves the other cases to fail for their own reasons.
    limits.timeoutSeconds = c.timeout;
    auto r = await([&](net::TextCallback cb) { net::getText(c.url, cb, {}, limits); });
    EXPECT_FALSE(r.ok) << c.url;
    EXPECT_NE(r.text.find(c.errorPart), std::string::npos) << c.url << ": " << r.text;
  }
}

TEST(HttpLimits, DefaultsAreFinite) {
  auto text = net::textLimits();
  EXPECT_EQ(text.connectTimeoutSeconds, 15);
  EXPECT_EQ(text.timeoutSeconds, 30);
  // 8 << 20 is 8,388,608 bytes; the picture limit below is four times that.
  EXPECT_EQ(text.maxBytes, size_t{8} << 20);
  EXPECT_EQ(net::pictureLimits().maxBytes, size_t{32} << 20);
  EXPECT_GT(net::pictureLimits().timeoutSeconds, 0);
}

}  // namespace
