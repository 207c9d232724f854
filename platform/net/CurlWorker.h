// One worker thread that drives every libcurl transfer of the process (curl multi), so game
// code never blocks on the network. Each transfer answers exactly once, on the main thread, at
// the start of a later frame. Request kinds (GET, POST, picture download) are built on top by
// configuring the easy handle.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform::net {

struct TransferLimits {
  // Whole transfer, in seconds; <= 0 means no limit.
  double timeoutSeconds = 30;
  // Connecting (name lookup, TCP and TLS handshakes), in seconds; <= 0 means curl's default.
  double connectTimeoutSeconds = 15;
  // A transfer that receives no byte for this long fails; a slow one that keeps moving does not.
  double noProgressSeconds = 60;
  // Larger replies fail instead of filling memory.
  size_t maxBytes = 8 * 1024 * 1024;
};

struct TransferResult {
  bool ok = false;          // transport succeeded and the status is 2xx
  long status = 0;          // HTTP status, 0 when none arrived
  std::string error;        // empty when ok
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // reply headers in arrival order
};

// Caller-visible state of one transfer; read only on the main thread.
class Transfer {
 public:
  bool isDone() const { return done_; }
  const TransferResult& result() const { return result_; }
  // Stops the transfer; its callback then never runs.
  void cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_; }

 private:
  friend class CurlWorker;
  std::atomic<bool> cancelled_{false};
  bool done_ = false;
  TransferResult result_;
};

struct TransferRequest {
  std::string url;
  std::string method = "GET";  // "GET" or "POST"
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // sent as is with POST
  TransferLimits limits;
};

class CurlWorker {
 public:
  using Callback = std::function<void(const TransferResult&)>;

  static CurlWorker& shared();

  // Queues a transfer; onDone runs once on the main thread unless the transfer is cancelled.
  // A URL that is not absolute http(s) fails without touching the network.
  std::shared_ptr<Transfer> start(TransferRequest request, Callback onDone);

  // Transfers in flight (queued or running), for tests.
  int activeCount() const;

  // Cancels everything in flight; results already posted are dropped.
  void cancelAll();

  ~CurlWorker();

  struct Job;  // one transfer's worker-side state

 private:
  CurlWorker();
  void run();
  void finish(const std::shared_ptr<Job>& job, int curlCode);
  static void deliver(Transfer& transfer, const Callback& onDone, TransferResult r);

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Job>> queued_;
  std::map<void*, std::shared_ptr<Job>> running_;
  std::atomic<int> active_{0};
  std::atomic<uint64_t> generation_{0};
  std::atomic<bool> stop_{false};
  void* multi_ = nullptr;
  std::thread thread_;
};

// A finite URL check: "scheme://host..." with a scheme curl speaks.
bool isAbsoluteUrl(const std::string& url);

}  // namespace platform::net
