/*
 * Starts posted tasks in queue order on a fixed set of threads that share one deque under one
 * mutex. post() adds a task and wakes one worker, and run() takes it out under the lock but calls
 * it unlocked, so tasks may overlap and may post more. The destructor returns once the queue is
 * drained and the workers are joined.
 */
#include "sdk/tools/QFThreadPool.h"

#include "platform/core/Log.h"

namespace QFSDK::Tools {

QFThreadPool& QFThreadPool::shared() {
  static QFThreadPool pool(4);
  return pool;
}

QFThreadPool::QFThreadPool(int threads) {
  // Workers start at once; threads_ is declared last, so the mutex, queue and flag already exist.
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

QFThreadPool::~QFThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void QFThreadPool::post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(fn));
  }
  wake_.notify_one();
}

void QFThreadPool::run() {
  for (;;) {
    std::function<void()> fn;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      if (tasks_.empty()) return;  // stopping, queue drained
      fn = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // An exception that left the thread function would end the process.
    try {
      fn();
    } catch (const std::exception& e) {
      platform::log::error(std::string("thread pool task failed: ") + e.what());
    } catch (...) {
      platform::log::error("thread pool task failed");
    }
  }
}

}  // namespace QFSDK::Tools
