// First-in-first-out ring buffer with optional growth by half of its capacity. It never shifts
// its items; the message bus, the object pools and bullet trails queue through it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

template <class T>
class GQueue {
 public:
  static constexpr int MAX_ARRAY_SIZE = 2147483639;

  GQueue() : GQueue(128, true) {}
  explicit GQueue(int max) : GQueue(max, false) {}
  GQueue(int max, bool grow) : autoGrow(grow), maxLen(std::max(max, 0)), queue(static_cast<size_t>(maxLen)) {}

  int size() const { return count; }
  int max() const { return maxLen; }

  // With growth on the queue keeps one slot free and always accepts; without, a full queue
  // answers false and stays as it was.
  bool enqueue(T obj) {
    if (autoGrow) {
      if (count >= maxLen - 1 && !grow()) return false;
    } else if (count >= maxLen) {
      return false;
    }
    queue[static_cast<size_t>(tail)] = std::move(obj);
    ++count;
    tail = (tail + 1) % maxLen;
    return true;
  }

  // The oldest item, or T{} when empty.
  T peek() const { return count > 0 ? queue[static_cast<size_t>(head)] : T{}; }

  // Takes the oldest item out (T{} when empty); its slot is cleared so it holds no reference.
  T dequeue() {
    if (count <= 0) return T{};
    T item = std::move(queue[static_cast<size_t>(head)]);
    queue[static_cast<size_t>(head)] = T{};
    head = (head + 1) % maxLen;
    --count;
    return item;
  }

  // The idx-th item from the oldest, or T{} out of range.
  T indexOf(int idx) const {
    if (idx < 0 || idx >= count) return T{};
    return queue[static_cast<size_t>((head + idx) % maxLen)];
  }

  void clear(bool clearArr = true) {
    head = tail = count = 0;
    if (clearArr) std::fill(queue.begin(), queue.end(), T{});
  }

 private:
  bool grow() {
    int64_t next = static_cast<int64_t>(maxLen) + maxLen / 2;
    // Capacities 0 and 1 cannot grow by half; they go straight to 2.
    next = std::max<int64_t>(next, 2);
    next = std::min<int64_t>(next, MAX_ARRAY_SIZE);
    if (next <= maxLen) return count < maxLen;  // at the largest size: fill the last free slots
    std::vector<T> bigger(static_cast<size_t>(next));
    for (int i = 0; i < count; ++i)
      bigger[static_cast<size_t>(i)] = std::move(queue[static_cast<size_t>((head + i) % std::max(maxLen, 1))]);
    queue = std::move(bigger);
    maxLen = static_cast<int>(next);
    head = 0;
    tail = count % maxLen;
    return true;
  }

  bool autoGrow = true;
  int maxLen = 0;
  int tail = 0;
  int head = 0;
  int count = 0;
  std::vector<T> queue;
};
