// The battle's live monsters, bullets and drop items. One backward walk per frame updates every
// item and takes out the ones that flagged autoRemove, swapping the last item into the hole, so
// nothing is copied, shifted, skipped or visited twice.
#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/IAutoRemove.h"
#include "framework/core/QFMath.h"
#include "platform/core/Log.h"

namespace foreach_detail {
inline constexpr std::string_view kRemoveWhileWalking = "正在遍历，无法移除对象";
inline constexpr std::string_view kClearWhileWalking = "正在遍历，无法清理容器";

// Items are handles (raw or smart pointers) or values; a null handle cannot be updated and is
// taken out like a flagged one.
template <class T>
bool flagged(const T& item) {
  if constexpr (requires { item->autoRemove(); }) {
    return !item || item->autoRemove();
  } else {
    return item.autoRemove();
  }
}
}  // namespace foreach_detail

template <class T>
class ForeachContainer {
 public:
  using Action = std::function<void(T&)>;

  ForeachContainer(Action onForeach, Action onRemove)
      : onForeach(std::move(onForeach)), onRemove(std::move(onRemove)) {}

  int Count() const { return static_cast<int>(nodes.size()); }
  // The list itself, not a copy.
  std::vector<T>& getList() { return nodes; }
  const std::vector<T>& getList() const { return nodes; }
  // Items added during a walk are first visited by the next walk.
  void Add(T item) { nodes.push_back(std::move(item)); }

  // Takes out the first item equal to `item`, calling onRemove; refused during DoForeach.
  void Remove(const T& item) {
    if (isForeaching) {
      platform::log::error(foreach_detail::kRemoveWhileWalking);
      return;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i] == item) {
        removeAt(i);
        return;
      }
    }
  }

  // The per-frame walk, last to first.
  void DoForeach() {
    if (isForeaching) return;  // a callback walking its own container again would corrupt the pass
    isForeaching = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{isForeaching};
    for (size_t i = nodes.size(); i-- > 0;) {
      if (foreach_detail::flagged(nodes[i])) {
        removeAt(i);
      } else if (onForeach) {
        T item = nodes[i];  // a callback that adds may move the list
        onForeach(item);
      }
    }
  }

  // Calls f on every item, last to first; with a bool-returning f, stops at the first true.
  template <class F>
  void Foreach(F&& f) {
    for (size_t i = nodes.size(); i-- > 0;) {
      if (i >= nodes.size()) continue;  // f removed items behind the walk
      T item = nodes[i];
      if constexpr (std::is_same_v<std::invoke_result_t<F&, T&>, bool>) {
        if (f(item)) return;
      } else {
        f(item);
      }
    }
  }

  // Calls f once per item in cyclic order from a random start until it returns true.
  template <class F>
  void RandomForeach(F&& f) {
    const int n = Count();
    if (n == 0) return;
    const int r = QFMath::random(n);
    for (int k = 1; k <= n; ++k) {
      size_t idx = static_cast<size_t>((r + k - 1) % n);
      if (idx >= nodes.size()) continue;
      T item = nodes[idx];
      if (f(item)) return;
    }
  }

  // Hands every item to onRemove and empties the container; refused during DoForeach.
  void RemoveAll() {
    if (isForeaching) {
      platform::log::error(foreach_detail::kClearWhileWalking);
      return;
    }
    std::vector<T> all;
    all.swap(nodes);
    if (onRemove)
      for (auto& item : all) onRemove(item);
  }

  bool foreaching() const { return isForeaching; }

 private:
  void removeAt(size_t i) {
    T item = std::move(nodes[i]);
    if (i + 1 != nodes.size()) nodes[i] = std::move(nodes.back());
    nodes.pop_back();
    if (onRemove) onRemove(item);
  }

  std::vector<T> nodes;
  Action onForeach;
  Action onRemove;
  bool isForeaching = false;
};
