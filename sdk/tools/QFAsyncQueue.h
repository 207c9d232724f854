// Work queues on the SDK's thread pool. Nothing in the game creates them; they complete the
// toolbox. QFAsyncQueue runs queued handlers with at most maxRunThreadNum at a time;
// QFWorkQueue<T> raises UserWork for each queued item, on one worker (WorkSequential) or one
// pool task per item. Handlers run on pool threads; the queues' locks are not held while they run.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "sdk/tools/QFThreadPool.h"

namespace QFSDK::Tools {

class QFAsyncQueue {
 public:
  static constexpr const char* TAG = "Tools/QFAsyncQueue";
  using QFAsyncQueueEventHandler = std::function<void()>;

  explicit QFAsyncQueue(int maxRunThreadNum);
  void addAsyncTask(QFAsyncQueueEventHandler handler);
  bool IsEmpty() const;
  int IsWorkingNum() const;

 private:
  struct State;
  static void dispatch(const std::shared_ptr<State>& s);
  std::shared_ptr<State> state_;  // shared with the tasks in flight
};

template <class T>
class QFWorkQueue {
 public:
  struct QFEnqueueEventArgs {
    explicit QFEnqueueEventArgs(T item) : Item(std::move(item)) {}
    T Item;
  };
  using QFUserWorkEventHandler = std::function<void(QFWorkQueue<T>* sender, const QFEnqueueEventArgs& args)>;

  QFWorkQueue() : state_(std::make_shared<State>()) {}
  explicit QFWorkQueue(size_t capacity) : QFWorkQueue() { (void)capacity; }

  bool WorkSequential = false;

  // Returns an id for removeUserWork.
  int addUserWork(QFUserWorkEventHandler handler) {
    std::lock_guard lock(state_->handlersLock);
    int id = ++state_->nextHandler;
    state_->handlers.emplace_back(id, std::move(handler));
    return id;
  }
  void removeUserWork(int id) {
    std::lock_guard lock(state_->handlersLock);
    auto& h = state_->handlers;
    for (auto it = h.begin(); it != h.end(); ++it)
      if (it->first == id) {
        h.erase(it);
        break;
      }
  }

  void EnqueueItem(T item) {
    {
      std::lock_guard lock(state_->lockObj);
      state_->queue.push_back(std::move(item));
    }
    std::lock_guard lock(state_->lockIsWorking);
    if (state_->IsWorking) return;
    state_->IsWorking = true;
    auto s = state_;
    bool sequential = WorkSequential;
    QFThreadPool::shared().post([sender = this, s, sequential] { work(sender, s, sequential); });
  }

  bool IsEmpty() const {
    std::lock_guard lock(state_->lockObj);
    return state_->queue.empty();
  }

 private:
  struct State {
    mutable std::mutex lockObj;
    std::deque<T> queue;
    std::mutex lockIsWorking;
    bool IsWorking = false;
    std::mutex handlersLock;
    int nextHandler = 0;
    std::vector<std::pair<int, QFUserWorkEventHandler>> handlers;
  };

  static void raise(QFWorkQueue<T>* sender, const std::shared_ptr<State>& s, const T& item) {
    std::vector<std::pair<int, QFUserWorkEventHandler>> handlers;
    {
      std::lock_guard lock(s->handlersLock);
      handlers = s->handlers;
    }
    QFEnqueueEventArgs args(item);
    for (auto& [id, h] : handlers) h(sender, args);
  }

  // The sender pointer is only handed on; the queue must outlive the work it was given.
  static void work(QFWorkQueue<T>* sender, std::shared_ptr<State> s, bool sequential) {
    try {
      for (;;) {
        T item;
        {
          std::lock_guard lock(s->lockObj);
          if (s->queue.empty()) {
            std::lock_guard w(s->lockIsWorking);
            s->IsWorking = false;
            return;
          }
          item = std::move(s->queue.front());
          s->queue.pop_front();
        }
        if (item == T{}) continue;
        if (sequential)
          raise(sender, s, item);
        else
          QFThreadPool::shared().post([sender, s, item] { raise(sender, s, item); });
      }
    } catch (...) {
      std::lock_guard w(s->lockIsWorking);
      s->IsWorking = false;
      throw;
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace QFSDK::Tools
