/*
 * Runs queued handlers on the shared thread pool up to a fixed number at a time. addAsyncTask
 * queues a handler and calls dispatch, which fills the free slots; each finished task frees its
 * slot and dispatches again, so the queue drains without a thread of its own. The shared state
 * keeps tasks valid after the queue object is gone.
 */
#include "sdk/tools/QFAsyncQueue.h"

#include "platform/core/Log.h"

namespace QFSDK::Tools {

struct QFAsyncQueue::State {
  int maxRunThreadNum = 1;
  mutable std::mutex lockObj;
  std::deque<QFAsyncQueueEventHandler> queue;
  mutable std::mutex lockIsWorking;
  int IsWorkingNum = 0;
};

QFAsyncQueue::QFAsyncQueue(int maxRunThreadNum) : state_(std::make_shared<State>()) {
  // At least one slot, since with none dispatch would never start a handler.
  state_->maxRunThreadNum = maxRunThreadNum < 1 ? 1 : maxRunThreadNum;
}

void QFAsyncQueue::addAsyncTask(QFAsyncQueueEventHandler handler) {
  {
    std::lock_guard lock(state_->lockObj);
    state_->queue.push_back(std::move(handler));
  }
  // Called after the lock is released: dispatch takes lockObj itself, and a std::mutex must not be
  // locked twice by one thread.
  dispatch(state_);
}

void QFAsyncQueue::dispatch(const std::shared_ptr<State>& s) {
  for (;;) {
    QFAsyncQueueEventHandler next;
    {
      // Checking the limit, taking a handler and counting it happen under both locks, so
      // concurrent dispatchers cannot exceed the limit. Code needing both locks must keep this
      // order to avoid a deadlock.
      std::lock_guard w(s->lockIsWorking);
      if (s->IsWorkingNum >= s->maxRunThreadNum) return;
      std::lock_guard q(s->lockObj);
      if (s->queue.empty()) return;
      next = std::move(s->queue.front());
      s->queue.pop_front();
      ++s->IsWorkingNum;
    }
    QFThreadPool::shared().post([s, next = std::move(next)] {
      try {
        if (next) next();
      } catch (const std::exception& e) {
        platform::log::error(std::string("QFSDK/") + TAG + ": hanler run 发生错误" + e.what());
      }
      {
        // The slot is freed before dispatching again; with a limit of 1, dispatch would otherwise
        // return at once and leave the queue waiting.
        std::lock_guard w(s->lockIsWorking);
        --s->IsWorkingNum;
      }
      dispatch(s);
    });
  }
}

bool QFAsyncQueue::IsEmpty() const {
  std::lock_guard lock(state_->lockObj);
  return state_->queue.empty();
}

int QFAsyncQueue::IsWorkingNum() const {
  std::lock_guard lock(state_->lockIsWorking);
  return state_->IsWorkingNum;
}

}  // namespace QFSDK::Tools
