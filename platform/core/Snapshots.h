// Copies of a list taken before walking it with callbacks that may change the list (hooks that
// add or remove hooks, components that add components), kept in buffers that are reused, so a
// warm pass allocates nothing. A pass started while another one is walking (a callback running
// the same pass again) gets a buffer of its own: the outer walk is never clobbered.
// Main thread only, as the lists they copy.
#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <vector>

namespace platform {

template <class T>
class Snapshots {
 public:
  // One copy, valid until it goes out of scope; it then lets go of what it holds.
  class Snapshot {
   public:
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot() {
      // Cleared while still counted as taken: an element's destructor that takes a snapshot of
      // its own gets the next buffer.
      items_.clear();
      --owner_.depth_;
    }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    size_t size() const { return items_.size(); }

   private:
    friend class Snapshots;
    Snapshot(Snapshots& owner, std::vector<T>& items) : owner_(owner), items_(items) {}
    Snapshots& owner_;
    std::vector<T>& items_;
  };

  template <class Range>
  [[nodiscard]] Snapshot take(const Range& from) {
    if (depth_ == buffers_.size()) buffers_.emplace_back();  // a deque: outer buffers stay put
    std::vector<T>& b = buffers_[depth_];
    b.assign(std::begin(from), std::end(from));
    ++depth_;
    return Snapshot(*this, b);
  }

 private:
  std::deque<std::vector<T>> buffers_;
  size_t depth_ = 0;
};

}  // namespace platform
