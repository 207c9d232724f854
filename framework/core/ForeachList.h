// A list whose walk lets the callback keep the current item, take it out or stop. The walk runs
// last to first and removes by swapping the last item in, like ForeachContainer.
#pragma once

#include <functional>
#include <vector>

enum class ForeachFunResult { Contine = 0, Remove = 1, Break = 2 };

template <class T>
class ForeachList : public std::vector<T> {
 public:
  // Gets the item in place; it changes the list only through its answer.
  using ForeachFun = std::function<ForeachFunResult(T&)>;

  ForeachFun onForeach;

  void DoForeach() {
    if (!onForeach) return;
    for (size_t i = this->size(); i-- > 0;) {
      if (i >= this->size()) continue;
      ForeachFunResult r = onForeach((*this)[i]);
      if (r == ForeachFunResult::Break) return;
      if (r == ForeachFunResult::Remove) {
        if (i + 1 != this->size()) (*this)[i] = std::move(this->back());
        this->pop_back();
      }
    }
  }
};
