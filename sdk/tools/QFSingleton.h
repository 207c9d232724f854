// The SDK's two singleton patterns. QFSingleton<T>: a plain object made on first use; it is stored
// before its Init runs, so Init may ask for Instance() and gets the same object. QFDDOLSingleton<T>:
// a component on the one scene object "DDOL", which survives scene loads.
#pragma once

#include <memory>
#include <mutex>

#include "platform/core/Frame.h"
#include "platform/core/Object.h"
#include "platform/scene/GameObject.h"

namespace QFSDK::Tools {

template <class T>
class QFSingleton {
 public:
  static T& Instance() {
    // Read and made under the lock: a first use from two threads builds one object. The lock is
    // recursive because Init may ask for Instance() again.
    std::lock_guard lock(syslock);
    if (!instance) {
      if (!hookRegistered) {
        hookRegistered = true;
        // Tests start every case from a fresh SDK; the game never resets.
        platform::registerResetHook("QFSingleton", [] { instance.reset(); });
      }
      instance = std::make_shared<T>();
      static_cast<QFSingleton<T>*>(instance.get())->Init();
    }
    return *instance;
  }
  static bool hasInstance() { return instance != nullptr; }

  virtual ~QFSingleton() = default;

 protected:
  virtual void Init() {}

 private:
  static inline std::shared_ptr<T> instance;
  static inline std::recursive_mutex syslock;
  static inline bool hookRegistered = false;
};

template <class T>
class QFDDOLSingleton : public platform::Component {
 public:
  static constexpr const char* kHostName = "DDOL";

  // The component on "DDOL" (object and component made when missing); null only if the scene
  // refuses to add it.
  static T* Instance() {
    if (auto* t = instance.get()) return t;
    platform::GameObject* host = platform::GameObject::find(kHostName);
    if (!host) {
      auto made = platform::GameObject::create(kHostName);
      host = made.get();
      platform::GameObject::dontDestroyOnLoad(host);
    }
    T* t = host->getComponent<T>();
    if (!t) t = host->template addComponent<T>().get();
    instance = platform::Ptr<T>::from(t);
    return t;
  }

 private:
  // Weak: a test reset that clears the scene makes the next call build a new one.
  static inline platform::Ptr<T> instance;
};

}  // namespace QFSDK::Tools
