/*
 * Builds and changes the tree of scene objects: parents own their children through shared
 * pointers, and the scene runtime holds the roots. Creation, reparenting and cloning first link
 * the object into the tree, then refresh the cached active state, and reparenting and cloning run
 * hooks last, so that hooks see a finished tree. Components join through attach, which also
 * decides whether they wake at once. Deferred destruction marks things dead immediately and queues
 * the rest, while the immediate form runs hooks and detaches before returning.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneRuntime.h"

namespace platform {

namespace {
std::shared_ptr<GameObject> sharedOf(GameObject* go) {
  return std::static_pointer_cast<GameObject>(go->shared_from_this());
}

bool isAncestorOrSelf(const GameObject* maybeAncestor, const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parent())
    if (g == maybeAncestor) return true;
  return false;
}

// Depth first: a child is tested before its own descendants, and those before its next sibling.
// Inactive objects can match; a dead one is skipped with its whole subtree.
const GameObject* findPreorder(const GameObject* go, std::string_view name) {
  for (auto& ch : go->children()) {
    if (!ch->alive()) continue;
    if (ch->name() == name) return ch.get();
    if (auto* f = findPreorder(ch.get(), name)) return f;
  }
  return nullptr;
}

// Unlike findPreorder, this tests the starting object too, and an inactive object hides its whole
// subtree.
const GameObject* findActive(const GameObject* go, std::string_view name) {
  if (!go->alive() || !go->activeSelf()) return nullptr;
  if (go->name() == name) return go;
  for (auto& ch : go->children())
    if (auto* f = findActive(ch.get(), name)) return f;
  return nullptr;
}
}  // namespace

GameObject::GameObject(Key, std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
  // Anyone still holding a component or child (a lock in flight) must not see a dangling owner.
  for (auto& c : components_) c->gameObject_ = nullptr;
  for (auto& ch : children_) {
    // The link is cleared before the refresh, so a child that outlives its parent counts as active
    // by its own flag alone.
    ch->parent_ = nullptr;
    ch->refreshActive();
  }
}

Ptr<GameObject> GameObject::create(std::string name, GameObject* parent) {
  SceneRuntime::ensure();
  auto go = std::make_shared<GameObject>(Key{}, std::move(name));
  // The transform is installed by hand because addComponent refuses transforms. It is marked as
  // awoken here since it does not pass through attach.
  go->transform_ = std::make_shared<Transform>();
  go->transform_->gameObject_ = go.get();
  go->transform_->awoken_ = true;
  go->components_.push_back(go->transform_);
  if (parent) {
    go->parent_ = parent;
    parent->children_.push_back(go);
  } else {
    go->inScene_ = true;
    SceneRuntime::addRoot(go);
  }
  go->refreshActive();
  return Ptr<GameObject>(go);
}

void GameObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  transform_->written();
}

// Recomputes the cached state from the own flag and the parent's cached value, so the parent must
// be up to date first. An unchanged value ends the walk, as the children depend on nothing else
// above them; `all` forces the full walk for fresh clones, whose caches were never worked out.
void GameObject::refreshActive(bool all) {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_ && !all) return;
  activeInHierarchy_ = now;
  for (auto& ch : children_) ch->refreshActive(all);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  // Hooks follow the effective state, not the flag: switching an object on under an inactive
  // parent changes the flag but runs nothing.
  bool before = activeInHierarchy();
  activeSelf_ = active;
  refreshActive();
  bool after = activeInHierarchy();
  if (before != after && alive()) SceneRuntime::propagateActive(this, after);
}

bool GameObject::persistent() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->persistent_;
}

void GameObject::dontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  while (go->parent_) go = go->parent_;
  go->persistent_ = true;
}

GameObject* GameObject::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
  // A null parent is a no-op only for an object already in the scene; one that has no parent and
  // is not in the scene goes on and becomes a root.
  if (newParent == parent_ && (newParent || inScene_)) return;
  if (newParent && isAncestorOrSelf(this, newParent)) {
    log::error(fmt::format("setParent: '{}' cannot become a child of itself or of its own descendant '{}'", name(),
                           newParent->name()));
    return;
  }
  // Holds the object while it is between its old owning list and its new one. The world placement
  // is read next, before detaching, because it depends on the old parent.
  auto self = sharedOf(this);
  Vector3 pos = transform_->position();
  Quaternion rot = transform_->rotation();
  Vector3 scale = transform_->lossyScale();
  bool wasActive = activeInHierarchy();

  SceneRuntime::detach(this);
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(self);
    transform_->carryWatch(newParent, transform_->watchTotal_);
  } else {
    inScene_ = true;
    SceneRuntime::addRoot(self);
  }
  refreshActive();
  // The world placement may have changed with the parent (or is about to be restored).
  transform_->written();

  if (worldPositionStays) {
    transform_->setPosition(pos);
    transform_->setRotation(rot);
    Vector3 ps = newParent ? newParent->transform_->lossyScale() : Vector3::one();
    // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. A
    // parent axis of zero gives 0 instead of a division by zero.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    transform_->setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  bool nowActive = activeInHierarchy();
  // Runs after the placement is settled, so hooks read final positions, and only if the move
  // changed the effective active state.
  if (wasActive != nowActive && alive()) SceneRuntime::propagateActive(this, nowActive);
  if (nowActive && alive()) SceneRuntime::notifyParentChanged(this);
}

int GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : SceneRuntime::rootList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : SceneRuntime::rootList();
  auto it = std::find_if(list.begin(), list.end(), [this](const std::shared_ptr<GameObject>& p) { return p.get() == this; });
  if (it == list.end()) return;
  auto self = *it;
  list.erase(it);
  // The index counts positions after the removal: moving A to 1 in A, B, C gives B, A, C.
  // Out-of-range values go to the nearest end.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, self);
}

GameObject* GameObject::findChild(std::string_view name) const {
  return const_cast<GameObject*>(findPreorder(this, name));
}

GameObject* GameObject::find(std::string_view name) {
  for (auto& r : SceneRuntime::rootList())
    if (auto* f = findActive(r.get(), name)) return const_cast<GameObject*>(f);
  return nullptr;
}

// With `wake` false, or on an inactive object, the component is only linked and registered; its
// hooks wait for a later activation.
void GameObject::attach(const std::shared_ptr<Component>& c, bool wake) {
  c->gameObject_ = this;
  components_.push_back(c);
  SceneRuntime::registerForUpdates(c);
  if (!wake || !alive() || !activeInHierarchy()) return;
  c->awoken_ = true;
  SceneRuntime::callHook(c.get(), "awake", [&] { c->awake(); });
  // Everything is tested again because awake may have destroyed or disabled the component or
  // deactivated the object. If awake switched it off and on, setEnabled has already run onEnable,
  // and enableCalled_ prevents a second call.
  if (c->alive() && c->enabled_ && !c->enableCalled_ && activeInHierarchy()) {
    c->enableCalled_ = true;
    SceneRuntime::callHook(c.get(), "onEnable", [&] { c->onEnable(); });
  }
}

Ptr<Component> GameObject::addComponent(std::shared_ptr<Component> component) {
  if (!component) return {};
  if (component->gameObject_ || dynamic_cast<Transform*>(component.get())) {
    log::warning(fmt::format("addComponent: the component is already attached; '{}' does not take it", name()));
    return {};
  }
  attach(component, true);
  return Ptr<Component>(component);
}

Ptr<Component> GameObject::addComponentByName(const std::string& typeName) {
  return addComponentByName(typeName, nlohmann::ordered_json::object());
}

Ptr<Component> GameObject::addComponentByName(const std::string& typeName, const nlohmann::ordered_json& fields) {
  auto c = ComponentRegistry::create(typeName);
  if (!c) return {};
  // Common to every type: a component saved disabled starts disabled (no onEnable).
  if (fields.is_object() && fields.contains("enabled") && fields["enabled"].is_boolean())
    c->enabled_ = fields["enabled"].get<bool>();
  try {
    // Fields go in before the component is attached, so awake already sees the loaded values. If
    // they throw, the component is dropped without having joined the object or run a hook.
    if (!fields.is_null() && !fields.empty()) c->setFields(fields);
  } catch (const std::exception& e) {
    log::error(fmt::format("addComponentByName: bad fields for '{}' on '{}': {}", typeName, name(), e.what()));
    return {};
  }
  return addComponent(std::move(c));
}

// --- Instantiate ---

class SceneCloner {
 public:
  // Copies the living part of a tree without running awake or onEnable, since the copy has no
  // place in the scene yet. The root of the copy has no parent; instantiate links it.
  static std::shared_ptr<GameObject> cloneTree(const GameObject* src) {
    auto go = std::make_shared<GameObject>(GameObject::Key{}, src->name());
    go->transform_ = std::static_pointer_cast<Transform>(src->transform()->clone());
    go->transform_->gameObject_ = go.get();
    go->transform_->awoken_ = true;
    go->components_.push_back(go->transform_);
    go->activeSelf_ = src->activeSelf_;
    go->layer_ = src->layer_;
    go->tag_ = src->tag_;
    for (auto& c : src->components_) {
      if (c.get() == src->transform() || !c->alive()) continue;
      auto copy = c->clone();
      if (!copy) {
        log::warning(fmt::format("instantiate: a component of '{}' cannot be copied and is left out", src->name()));
        continue;
      }
      go->attach(copy, false);
    }
    for (auto& ch : src->children_) {
      if (!ch->alive()) continue;
      auto cc = cloneTree(ch.get());
      cc->parent_ = go.get();
      go->children_.push_back(cc);
    }
    return go;
  }
};

Ptr<GameObject> GameObject::instantiate(const GameObject* original, GameObject* parent, bool worldPositionStays) {
  if (!original || !original->alive()) {
    log::error("instantiate: the original object is missing or destroyed");
    return {};
  }
  SceneRuntime::ensure();
  Vector3 pos = original->transform()->position();
  Quaternion rot = original->transform()->rotation();
  auto go = SceneCloner::cloneTree(original);
  go->setName(original->name() + "(Clone)");
  if (parent) {
    go->parent_ = parent;
    parent->children_.push_back(go);
  } else {
    go->inScene_ = true;
    SceneRuntime::addRoot(go);
  }
  // The copies were made apart from each other: every one works it out again.
  go->refreshActive(true);
  // A root copy stands where the original stands; under a parent it keeps the local placement
  // unless asked otherwise.
  if (worldPositionStays || !parent) {
    go->transform_->setPosition(pos);
    go->transform_->setRotation(rot);
    // With no parent, the local scale has to carry the whole world scale: an original of scale 3
    // under a parent of 2 yields a root copy of scale 6.
    if (!parent) go->transform_->setLocalScale(original->transform()->lossyScale());
  }
  // Comes last, so hooks find the complete copy, linked and placed.
  if (go->activeInHierarchy()) SceneRuntime::propagateActive(go.get(), true);
  return Ptr<GameObject>(go);
}

// --- Destruction ---

void GameObject::destroy(GameObject* go) {
  if (!go || !go->alive()) return;
  // The subtree reads as destroyed as soon as this returns, and a second destroy does nothing. The
  // queue gets a shared pointer, which keeps the object in memory until it is processed.
  SceneRuntime::markDeadSubtree(go);
  SceneRuntime::queueDestroy(sharedOf(go));
}

void GameObject::destroy(Component* c) {
  if (!c || !c->alive()) return;
  if (dynamic_cast<Transform*>(c)) {
    log::warning("destroy: a Transform goes only with its object; destroy the object instead");
    return;
  }
  c->markDestroyed();
  c->pendingDestroy_ = true;
  SceneRuntime::queueDestroy(std::static_pointer_cast<Component>(c->shared_from_this()));
}

void GameObject::destroyImmediate(GameObject* go) {
  if (!go) return;
  // Keeps the object alive through its hooks and detaching, which may drop the last other owner.
  // Only null is refused above, so an object already marked by destroy can still be taken out at
  // once.
  auto keep = sharedOf(go);
  SceneRuntime::markDeadSubtree(go);
  SceneRuntime::runDestroyHooks(go);
  SceneRuntime::detach(go);
}

void GameObject::destroyImmediate(Component* c) {
  if (!c) return;
  if (dynamic_cast<Transform*>(c)) {
    log::warning("destroyImmediate: a Transform goes only with its object; destroy the object instead");
    return;
  }
  auto keep = std::static_pointer_cast<Component>(c->shared_from_this());
  SceneRuntime::runDestroyHooks(c);
  if (GameObject* go = c->gameObject_) {
    SceneRuntime::removeComponent(*go, c);
    // Cleared after removal, so anyone still holding the component finds no owner rather than a
    // stale one.
    c->gameObject_ = nullptr;
  }
}

}  // namespace platform
