// Scene objects: a name, an active flag, a layer and a tag, a Transform, components and children
// in order. The scene owns the root objects, parents own their children, objects own their
// components; everything else holds Ptr<GameObject> / Ptr<T>. A destroyed object reads as gone
// through its handles at once; its memory and hooks go at the end of the frame (destroy) or at
// once (destroyImmediate).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class GameObject : public Object {
 public:
  // A new active root object (or a child of `parent`, at local zero).
  static Ptr<GameObject> create(std::string name = "GameObject", GameObject* parent = nullptr);
  // Deep copy of `original` with its children and components (root named name + "(Clone)");
  // a root when parent is null. worldPositionStays keeps the original's world placement under the
  // new parent; otherwise its local placement is kept. Awake runs after the whole copy is built.
  static Ptr<GameObject> instantiate(const GameObject* original, GameObject* parent = nullptr,
                                     bool worldPositionStays = false);
  // The first active object with this name, roots first, depth first; null when none.
  static GameObject* find(std::string_view name);

  ~GameObject() override;

  Transform* transform() const { return transform_.get(); }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent (kept up to date by every change of either).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Enable/disable hooks run for the subtree whose effective state changes; deactivating stops the
  // subtree's routines.
  void setActive(bool active);

  int layer() const { return layer_; }
  void setLayer(int layer);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // Kept when the scene is replaced (roots only; a child follows its root).
  bool persistent() const;
  static void dontDestroyOnLoad(GameObject* go);

  // --- Hierarchy ---
  GameObject* parent() const { return parent_; }
  // Children in order, including ones destroyed this frame until the frame ends.
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int index) const;
  void setParent(GameObject* parent, bool worldPositionStays = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // The first live descendant named `name`, depth first, each child before its descendants
  // (this object itself is not tested); null when none.
  GameObject* findChild(std::string_view name) const;

  // --- Components ---
  template <class T, class... Args>
  Ptr<T> addComponent(Args&&... args);
  // Attaches a component made elsewhere (factories, clones). Null or already attached: null.
  Ptr<Component> addComponent(std::shared_ptr<Component> component);
  // By registered type name, with the prefab fields applied before awake; null (logged) when the
  // name is unknown or the fields are refused.
  Ptr<Component> addComponentByName(const std::string& typeName);
  Ptr<Component> addComponentByName(const std::string& typeName, const nlohmann::ordered_json& fields);
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Queries skip components and objects that are destroyed.
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // This object and its descendants, depth first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // The same into `out` (cleared first), so a caller can keep one buffer.
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // This object, then each parent up to the root.
  template <class T>
  T* getComponentInParent() const;
  template <class T>
  std::vector<T*> getComponentsInParent() const;

  // --- Destruction ---
  // Reads as gone at once (with its subtree and components); hooks run and memory goes in the
  // frame's Destroy phase.
  static void destroy(GameObject* go);
  static void destroy(Component* component);
  // Hooks run and the object leaves the scene now.
  static void destroyImmediate(GameObject* go);
  static void destroyImmediate(Component* component);

  // Only the scene makes objects (so every object has its Transform): use create().
  class Key {
    Key() = default;
    friend class GameObject;
    friend class SceneCloner;
  };
  GameObject(Key, std::string name);

 private:
  friend class Component;
  friend class Transform;
  friend class SceneRuntime;
  friend class SceneCloner;

  void attach(const std::shared_ptr<Component>& c, bool wake);
  // Works activeInHierarchy_ out again from activeSelf_ and the parent's, and below when it
  // changed (or always, with `all`).
  void refreshActive(bool all = false);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const;
  template <class T>
  T* firstInChildren(bool includeInactive) const;

  std::shared_ptr<Transform> transform_;
  std::vector<std::shared_ptr<Component>> components_;  // transform first
  std::vector<std::shared_ptr<GameObject>> children_;
  GameObject* parent_ = nullptr;  // the owner of this object, or null for a root
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool pendingDestroy_ = false;
  bool inScene_ = false;  // a root registered with the scene
  int layer_ = 0;
  std::string tag_ = "Untagged";
};

// Free forms, as the game calls them.
inline void destroy(GameObject* go) { GameObject::destroy(go); }
inline void destroy(Component* c) { GameObject::destroy(c); }
inline void destroyImmediate(GameObject* go) { GameObject::destroyImmediate(go); }
inline void destroyImmediate(Component* c) { GameObject::destroyImmediate(c); }

// ---------------------------------------------------------------------------------------------

template <class T, class... Args>
Ptr<T> GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "addComponent<T>: T must derive from Component");
  auto c = std::make_shared<T>(std::forward<Args>(args)...);
  if (!c->cloner_) c->setCloner(Component::clonerFor<T>());
  addComponent(std::static_pointer_cast<Component>(c));
  return Ptr<T>(c);
}

template <class T>
T* GameObject::getComponent() const {
  for (auto& c : components_)
    if (c->alive())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (c->alive())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!alive()) return;
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_)
    if (c->alive())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (auto& ch : children_) ch->collectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::firstInChildren(bool includeInactive) const {
  if (!alive()) return nullptr;
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  for (auto& c : components_)
    if (c->alive())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  for (auto& ch : children_)
    if (T* t = ch->firstInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  return firstInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  collectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (auto* t = g->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInParent() const {
  std::vector<T*> out;
  for (const GameObject* g = this; g; g = g->parent_)
    for (auto* t : g->getComponents<T>()) out.push_back(t);
  return out;
}

template <class T>
T* Component::getComponent() const {
  return gameObject_ ? gameObject_->getComponent<T>() : nullptr;
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->getComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::getComponentInParent() const {
  return gameObject_ ? gameObject_->getComponentInParent<T>() : nullptr;
}

}  // namespace platform
