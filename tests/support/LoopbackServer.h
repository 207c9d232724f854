// An HTTP server on 127.0.0.1 with a free port, for tests of everything that talks to the
// network. Register handlers, start, point the code under test at url(...), count requests.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace testing_support {

class LoopbackServer {
 public:
  using Handler = httplib::Server::Handler;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Register before start(). Patterns are cpp-httplib's (regular expressions allowed).
  void get(const std::string& pattern, Handler handler);
  void post(const std::string& pattern, Handler handler);
  // Answers GET path with a fixed body.
  void serve(const std::string& path, std::string body,
             std::string contentType = "application/octet-stream");

  // Binds a free port and serves on a background thread; false when no port could be bound.
  bool start();
  void stop();
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path
  std::string url(const std::string& path = "/") const;

  // Requests received, in total or for one path (query excluded).
  int requestCount() const;
  int requestCount(const std::string& path) const;
  // Headers of the last request to path.
  httplib::Headers lastHeaders(const std::string& path) const;

  httplib::Server& raw() { return server_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  int total_ = 0;
  std::map<std::string, int> counts_;
  std::map<std::string, httplib::Headers> headers_;
};

// Runs frames (sleeping a millisecond between them, so worker threads get real time) until pred
// holds or maxRealSeconds of wall time passed; returns pred().
bool runFramesUntil(const std::function<bool()>& pred, double maxRealSeconds = 10);

}  // namespace testing_support
