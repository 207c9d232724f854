/*
 * Runs an HTTP server on a background thread and tallies what it receives, while the test thread
 * drives game frames until a condition holds. Counters and headers are written by the server's
 * threads and read by the test, so one mutex guards them all. Handlers go in first, then start()
 * fixes the port that url() needs.
 */
#include "tests/support/LoopbackServer.h"

#include <chrono>

#include "platform/core/Frame.h"

namespace testing_support {

LoopbackServer::LoopbackServer() {
  // One request per connection: a kept-alive client connection would hold stop() for seconds.
  server_.set_keep_alive_max_count(1);
  // Runs before routing, so requests that match no handler are counted too. Returning Unhandled
  // lets the normal routing go on.
  server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    std::lock_guard lock(mutex_);
    ++total_;
    ++counts_[req.path];
    headers_[req.path] = req.headers;
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

LoopbackServer::~LoopbackServer() { stop(); }

void LoopbackServer::get(const std::string& pattern, Handler handler) {
  server_.Get(pattern, std::move(handler));
}

void LoopbackServer::post(const std::string& pattern, Handler handler) {
  server_.Post(pattern, std::move(handler));
}

void LoopbackServer::serve(const std::string& path, std::string body, std::string contentType) {
  server_.Get(path, [body = std::move(body), contentType = std::move(contentType)](
                        const httplib::Request&, httplib::Response& res) {
    res.set_content(body, contentType);
  });
}

bool LoopbackServer::start() {
  // Binding happens here, before the thread starts, so the port is known and a failure can be
  // returned without a thread to clean up. The wait below returns only once the server is running.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void LoopbackServer::stop() {
  // Makes repeated calls harmless: a fixture may stop the server in its teardown and the
  // destructor then finds nothing to join.
  if (thread_.joinable()) {
    server_.stop();
    thread_.join();
  }
}

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return total_;
}

int LoopbackServer::requestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

httplib::Headers LoopbackServer::lastHeaders(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = headers_.find(path);
  // Copied under the lock, since a later request to the path replaces the stored headers; an
  // unseen path gives an empty set.
  return it == headers_.end() ? httplib::Headers{} : it->second;
}

bool runFramesUntil(const std::function<bool()>& pred, double maxRealSeconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
  // The condition is tested before the clock, so one that already holds runs no frame, and one met
  // by the last frame still counts after the deadline. The limit is checked only between frames,
  // so a slow frame can overrun it.
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    platform::Frame::runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testing_support
