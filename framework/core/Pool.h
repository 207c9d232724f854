// Unbounded stacks of plain small objects (queued shots, movers, event records, flying icons),
// keyed by their type or by a text. The pool never resets, counts or checks its objects: callers
// reset what they take, and must not put one object twice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"

class Pool {
 public:
  // The shared pool; other instances may be made for private use.
  static Pool& Inst();
  static void resetForTests();

  template <class T>
  std::shared_ptr<T> get(bool autoCreate = true) {
    return take<T>(_pools[std::type_index(typeid(T))], autoCreate);
  }
  template <class T>
  void put(std::shared_ptr<T> obj) {
    if (obj) _pools[std::type_index(typeid(T))].push_back({typeid(T), std::move(obj)});
  }
  // A missing onClear just drops the objects.
  template <class T>
  void clear(const std::function<void(std::shared_ptr<T>)>& onClear = nullptr) {
    drain<T>(_pools[std::type_index(typeid(T))], onClear);
  }

  template <class T>
  std::shared_ptr<T> getByKey(const std::string& key, bool autoCreate = true) {
    return take<T>(_keyed[key], autoCreate);
  }
  template <class T>
  void putByKey(const std::string& key, std::shared_ptr<T> obj) {
    if (obj) _keyed[key].push_back({typeid(T), std::move(obj)});
  }
  template <class T>
  void clearByKey(const std::string& key, const std::function<void(std::shared_ptr<T>)>& onClear = nullptr) {
    drain<T>(_keyed[key], onClear);
  }

  void debugInfo() const {}
  size_t countOf(const std::string& key) const;

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> obj;
  };
  using Stack = std::vector<Entry>;

  template <class T>
  static std::shared_ptr<T> take(Stack& stack, bool autoCreate) {
    while (!stack.empty()) {
      Entry e = std::move(stack.back());
      stack.pop_back();
      if (e.type == typeid(T)) return std::static_pointer_cast<T>(e.obj);
      // One text key used for two types: never hand out an object as the wrong type.
      platform::log::error(std::string("Pool: dropped an object of another type under the key of ") + typeid(T).name());
    }
    return autoCreate ? std::make_shared<T>() : nullptr;
  }
  template <class T>
  static void drain(Stack& stack, const std::function<void(std::shared_ptr<T>)>& onClear) {
    Stack taken;
    taken.swap(stack);
    while (!taken.empty()) {
      Entry e = std::move(taken.back());
      taken.pop_back();
      if (onClear && e.type == typeid(T)) onClear(std::static_pointer_cast<T>(e.obj));
    }
  }

  std::unordered_map<std::type_index, Stack> _pools;
  std::unordered_map<std::string, Stack> _keyed;
};
