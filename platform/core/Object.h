// Base of every engine object (scene objects, components, UI objects, textures) and the weak
// handle Ptr<T> that everything outside the owner holds. A destroyed object reads as gone through
// its handles at once, even while its memory is still held by an owner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace platform {

class Object : public std::enable_shared_from_this<Object> {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Unique for the process, never reused.
  int64_t instanceId() const { return id_; }
  bool alive() const { return alive_; }
  // Every Ptr to this object reads false from now on; the owner still frees the memory.
  void markDestroyed() { alive_ = false; }

 private:
  std::string name_;
  int64_t id_;
  bool alive_ = true;
};

namespace detail {
// Logs "Ptr<type> used after destroy: test the handle first" (the type without its namespaces).
void reportGonePtr(const std::type_info& type);
}  // namespace detail

// Weak handle to an Object-derived T: false once the object is destroyed or freed. Dereferencing
// a handle whose object is gone logs the error that names the type and the fix before the null
// access.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(const std::shared_ptr<T>& p) : w_(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ptr(const std::shared_ptr<U>& p) : w_(std::shared_ptr<T>(p)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ptr(const Ptr<U>& p) : w_(p.lock()) {}

  // Handle from a raw pointer of an object owned by a shared_ptr (null stays null).
  static Ptr from(T* raw) {
    if (!raw) return {};
    return Ptr(std::static_pointer_cast<T>(raw->shared_from_this()));
  }

  // The object while alive, else null.
  std::shared_ptr<T> lock() const {
    auto s = w_.lock();
    if (s && !s->alive()) return nullptr;
    return s;
  }
  // Raw access for the current expression; the owner keeps it alive.
  T* get() const { return lock().get(); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  // Identity, also for handles whose object is gone.
  bool sameAs(const Ptr& o) const { return !w_.owner_before(o.w_) && !o.w_.owner_before(w_); }
  bool operator==(const Ptr& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { w_.reset(); }

 private:
  T* checked() const {
    T* p = get();
    if (!p) detail::reportGonePtr(typeid(T));
    return p;
  }

  std::weak_ptr<T> w_;
};

template <class T, class U>
Ptr<T> ptrCast(const Ptr<U>& p) {
  return Ptr<T>(std::dynamic_pointer_cast<T>(p.lock()));
}

}  // namespace platform
