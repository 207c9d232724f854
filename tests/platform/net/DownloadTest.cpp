/*
 * Runs net::httpGet against an HTTP server in the same process and checks what its callback
 * receives. The fixture registers routes for a plain answer, an oversized one, a stalled one and a
 * slow one, then starts the server. Most tests go through a helper that starts a transfer, runs
 * frames until the callback has filled a result, and hands that back. The reset test calls httpGet
 * directly, because there the callback must stay silent.
 */
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/net/Download.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackServer.h"

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::runFramesUntil;

namespace {

class Download : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    server.get("/file", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("bundle-bytes", "application/octet-stream");
      res.set_header("X-Test", "yes");
    });
    server.get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "application/octet-stream");
    });
    // Sends a few bytes, then nothing for 1.5 s.
    server.get("/stall", [](const httplib::Request&, httplib::Response& res) {
      // The provider is called again with the number of bytes sent so far, so offset 0 marks the
      // first call. The second call, at offset 3, sleeps and then ends the body.
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                           sink.write("abc", 3);
                                           return true;
                                         }
                                         std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                                         sink.done();
                                         return true;
                                       });
    });
    // Slow but steady: a byte every 0.15 s, eight times.
    server.get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Eight waits of 0.15 s make about 1.2 s in total, longer than the 0.5 s no-progress limit
      // used below, while the gap between two bytes stays well under it.
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                         if (offset >= 8) {
                                           sink.done();
                                           return true;
                                         }
                                         std::this_thread::sleep_for(std::chrono::milliseconds(150));
                                         sink.write("s", 1);
                                         return true;
                                       });
    });
    ASSERT_TRUE(server.start());
  }

  // Gives an empty optional when no answer came within the wait, so callers assert on the result
  // before reading it.
  std::optional<net::TransferResult> get(const std::string& url, net::TransferLimits limits = {},
                                         net::Headers headers = {}) {
    std::optional<net::TransferResult> out;
    int calls = 0;
    net::httpGet(url, headers, limits, [&](const net::TransferResult& r) {
      ++calls;
      out = r;
    });
    EXPECT_FALSE(out) << "answered inside the call";
    runFramesUntil([&] { return out.has_value(); });
    // More frames give a second callback the chance to show up in the count. Zero calls pass the
    // check below; the empty result reports that case.
    runFrames(3);
    EXPECT_LE(calls, 1);
    return out;
  }

  LoopbackServer server;
};

TEST_F(Download, BodyHeadersAndRequestHeaderArriveOnTheMainThread) {
  auto r = get(server.url("/file"), {}, {{"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok) << r->error;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "bundle-bytes");
  bool found = false;
  for (auto& [k, v] : r->headers) found |= (k == "X-Test" && v == "yes");
  EXPECT_TRUE(found);
  EXPECT_EQ(server.lastHeaders("/file").find("Content-Type")->second,
            "application/x-www-form-urlencoded");
}

TEST_F(Download, FailuresAnswerOnceWithAnErrorText) {
  struct Case {
    std::string url;
    size_t maxBytes;
    std::string errorPart;
  } cases[] = {
      {server.url("/missing"), 1 << 20, "404"},
      {server.url("/big"), 1000, "larger than 1000 bytes"},
      {"not a url", 1 << 20, "not an absolute"},
      {"file:///etc/hostname", 1 << 20, "not an absolute"},
  };
  for (const auto& c : cases) {
    net::TransferLimits limits;
    // /big sends 5000 bytes against a limit of 1000. The other cases get 1 << 20 (1,048,576), so
    // size is not what fails them.
    limits.maxBytes = c.maxBytes;
    auto r = get(c.url, limits);
    ASSERT_TRUE(r) << c.url;
    EXPECT_FALSE(r->ok) << c.url;
    EXPECT_NE(r->error.find(c.errorPart), std::string::npos) << c.url << ": " << r->error;
    EXPECT_TRUE(r->body.empty());
  }
}

TEST_F(Download, StalledTransferIsCutOffButSlowSteadyOneIsNot) {
  net::TransferLimits limits;
  limits.noProgressSeconds = 0.5;
  auto stalled = get(server.url("/stall"), limits);
  ASSERT_TRUE(stalled);
  EXPECT_FALSE(stalled->ok);
  EXPECT_NE(stalled->error.find("no data received"), std::string::npos) << stalled->error;

  auto slow = get(server.url("/slow"), limits);
  ASSERT_TRUE(slow);
  EXPECT_TRUE(slow->ok) << slow->error;
  EXPECT_EQ(slow->body, "ssssssss");
}

TEST_F(Download, ResetDropsTransfersInFlight) {
  bool called = false;
  // /slow needs over a second on the server, so the transfer is still running when the reset
  // comes.
  auto t = net::httpGet(server.url("/slow"), {}, {}, [&](const net::TransferResult&) { called = true; });
  resetAllForTests();
  // First the worker has to let go of the transfer; the five frames after that would deliver a
  // callback that was queued late.
  runFramesUntil([] { return net::CurlWorker::shared().activeCount() == 0; });
  runFrames(5);
  EXPECT_FALSE(called);
  EXPECT_FALSE(t->isDone());
}

}  // namespace
