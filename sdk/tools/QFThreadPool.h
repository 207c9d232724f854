// A small fixed pool of worker threads for the SDK's work queues; joined when the process ends.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace QFSDK::Tools {

class QFThreadPool {
 public:
  static QFThreadPool& shared();
  explicit QFThreadPool(int threads);
  ~QFThreadPool();
  QFThreadPool(const QFThreadPool&) = delete;
  QFThreadPool& operator=(const QFThreadPool&) = delete;

  // Runs fn on some worker; a throwing fn is logged.
  void post(std::function<void()> fn);

 private:
  void run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace QFSDK::Tools
