// A weak handle to a pooled entity that reads null once the entity went back to its pool or was
// handed out again: entities get a new `objectId` at each use and -1 while they wait.
#pragma once

#include <memory>

template <class T>
class ReuseInst {
 public:
  ReuseInst() = default;
  explicit ReuseInst(const std::shared_ptr<T>& e) { setInst(e); }

  // Null when nothing is stored, the entity is gone, or its objectId changed since it was stored.
  std::shared_ptr<T> inst() {
    auto e = _inst.lock();
    if (!e) return nullptr;
    if (e->objectId != _objectId) {
      _inst.reset();
      return nullptr;
    }
    return e;
  }
  void setInst(const std::shared_ptr<T>& e) {
    _inst = e;
    if (e) _objectId = e->objectId;
  }

 private:
  std::weak_ptr<T> _inst;
  int _objectId = -1;
};
