// Shared by the bullet view components: references to objects of the view are child paths from the
// component's object in the prefab's fields ("" or missing: none, "." the object itself), looked up
// again by every copy when it wakes; and the steps that stand still while the battle is paused.
#pragma once

#include <string>

#include "battle/controller/GameManager.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace bullet_views {

inline platform::GameObject* resolve(const platform::Component& from, const std::string& path) {
  if (path.empty()) return nullptr;
  platform::Transform* t = from.transform();
  if (!t) return nullptr;
  if (path == ".") return t->gameObject();
  platform::Transform* found = t->find(path);
  return found ? found->gameObject() : nullptr;
}

inline platform::Ptr<platform::Transform> resolveTransform(const platform::Component& from, const std::string& path) {
  auto* go = resolve(from, path);
  return platform::Ptr<platform::Transform>::from(go ? go->transform() : nullptr);
}

inline platform::Ptr<platform::GameObject> resolveObject(const platform::Component& from, const std::string& path) {
  return platform::Ptr<platform::GameObject>::from(resolve(from, path));
}

template <class T>
platform::Ptr<T> resolveComponent(const platform::Component& from, const std::string& path) {
  auto* go = resolve(from, path);
  return platform::Ptr<T>::from(go ? go->getComponent<T>() : nullptr);
}

// Shows or hides the object a component or transform sits on.
template <class T>
void setShown(const platform::Ptr<T>& p, bool shown) {
  if (auto* c = p.get())
    if (auto* go = c->gameObject()) go->setActive(shown);
}
inline void setShown(const platform::Ptr<platform::GameObject>& p, bool shown) {
  if (auto* go = p.get()) go->setActive(shown);
}

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The battle's pause freezes the views' own steps.
inline bool paused() { return GameManager::isPause(); }

}  // namespace bullet_views
