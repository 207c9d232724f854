/*
 * Carries an entity through its pooled life: it takes an id, binds a view, is updated each frame,
 * and is then hidden for reuse or destroyed. Position and scale can be set before the view exists;
 * they are stored and applied when OnPrefabLoaded binds it. The bLoaded flag ties this together,
 * holding back updates until binding is done and turning away a second view.
 */
#include "battle/entity/EntityBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/entity/Behaviours.h"
#include "battle/entity/EntityRole.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/GameMap.h"
#include "framework/core/QFMath.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

EntityBase::EntityBase() = default;
EntityBase::~EntityBase() = default;

platform::Transform* EntityBase::transform() const {
  auto* go = gameObject.get();
  return go ? go->transform() : nullptr;
}

void EntityBase::init() { objectId = globalObjectId++; }

void EntityBase::reuse() {
  objectId = globalObjectId++;
  if (auto* go = gameObject.get()) go->setActive(true);
  isDead = false;
}

void EntityBase::unuse() {
  // Detached first, so the waiting view no longer hangs under the role's view and does not share
  // its fate.
  setParent(nullptr);
  if (auto* go = gameObject.get()) go->setActive(false);
  // Restores the default for the next use. Nothing shows yet, because the view object is already
  // inactive.
  setVisible(true);
  setAutoRemove(false);
  objectId = -1;
  isDead = true;
}

void EntityBase::dispose() {
  bLoaded = false;
  isDead = true;
  if (auto* go = gameObject.get()) platform::destroyImmediate(go);
  // With the handle empty, transform() gives null and position() falls back to the born position.
  gameObject.reset();
  animPlayer.reset();
  ReuseImp::dispose();
}

void EntityBase::setBornPosition(platform::Vector2 p) {
  _bornPosition = p;
  if (auto* t = transform()) t->setLocalPosition({p.x, p.y, 0});
}

void EntityBase::setBornScale(float s) {
  _bornScale = s;
  if (auto* t = transform()) t->setLocalScale({s, s, 1});
}

bool EntityBase::isVisible() const { return GameMap::screenRect.contains(position()); }

EntityRole* EntityBase::parent() const { return _parent.inst().get(); }

void EntityBase::setParent(EntityRole* role) {
  // The role must be held by a shared_ptr already. The handle is stored even when there is no view
  // to attach.
  if (role)
    _parent.setInst(std::static_pointer_cast<EntityRole>(role->shared_from_this()));
  else
    _parent = {};
  auto* t = transform();
  if (!t) return;
  if (role) {
    if (auto* rt = role->transform()) t->setParent(rt, false);
  } else {
    t->setParent(nullptr, true);
  }
}

void EntityBase::LoadView(const std::string& path) {
  if (bLoaded) return;
  if (path.empty()) {
    // Counting as loaded lets Update step the state machine of an entity that has no view.
    bLoaded = true;
    return;
  }
  // A cached view is bound before this call returns; otherwise the entity stays unloaded until the
  // callback runs.
  if (auto prefab = ResLoader::getCache<platform::PrefabAsset>(path)) {
    OnPrefabLoaded(platform::instantiate(*prefab).get());
    return;
  }
  // A weak pointer, so a pending load does not keep the entity alive.
  std::weak_ptr<EntityBase> weak = weak_from_this();
  ResLoader::loadRes<platform::PrefabAsset>(path, [weak](std::shared_ptr<platform::PrefabAsset> prefab) {
    auto self = weak.lock();
    if (!self || !prefab || self->bLoaded || self->isDisposed) return;
    self->OnPrefabLoaded(platform::instantiate(*prefab).get());
  });
}

void EntityBase::reloadView(const std::string& path) {
  // Until the new view is bound, Update does nothing, although the old view can still be seen.
  bLoaded = false;
  LoadView(path);
}

void EntityBase::OnPrefabLoaded(platform::GameObject* view) {
  if (bLoaded || !view) return;
  // The old view goes just now, when its replacement is there.
  if (auto* old = gameObject.get(); old && old != view) platform::destroyImmediate(old);
  gameObject = platform::Ptr<platform::GameObject>::from(view);
  auto* t = view->transform();
  // Read through the virtual getters, so a subclass can supply its own placement.
  const platform::Vector2 p = bornPosition();
  const float s = bornScale();
  t->setLocalPosition({p.x, p.y, 0});
  t->setLocalScale({s, s, 1});

  // The first animator on an active object, the root before its children.
  auto* player = view->getComponentInChildren<SpriteSheetPlayer>(false);
  animPlayer = platform::Ptr<SpriteSheetPlayer>::from(player);
  if (player) {
    const platform::Vector3 ls = player->transform()->localScale();
    viewScale = {ls.x, ls.y};
    if (auto* r = player->render.get()) {
      // Applies a setVisible call made before the view arrived. The sprite's colour is kept as the
      // original one.
      r->setEnabled(_visible);
      originColor = r->color();
    }
    originFPS = player->fps;
  }

  auto* link = view->getComponent<BehaviourScript>();
  // A view asset may already carry the link component, so one is added just when it is missing.
  if (!link) link = view->addComponent<BehaviourScript>().get();
  link->entity = weak_from_this();
  // Set before the hook, so OnEntityLoaded sees an entity that is fully bound.
  bLoaded = true;
  OnEntityLoaded();
}

void EntityBase::Update(float dt) {
  if (!bLoaded) return;
  fsm.updateState(dt);
  updateSortOrder();
}

int EntityBase::sortOrderOf(float y) {
  // A body flung far off the map must not take the conversion out of range.
  if (std::isnan(y)) return 0;
  // For y = 1.234 this gives -123, for y = -2 it gives 200: what stands lower on the map is drawn
  // in front. The clamp comes before the cast, because converting a double outside the int range
  // is undefined.
  const double order = std::nearbyint(-100.0f * y);
  constexpr double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(order, kLow, kHigh));
}

void EntityBase::updateSortOrder() {
  auto* player = animPlayer.get();
  if (!player) return;
  auto* r = player->render.get();
  if (!r) return;
  r->setSortingOrder(sortOrderOf(player->transform()->position().y));
}

platform::Vector2 EntityBase::position() const {
  auto* t = transform();
  if (!t) return _bornPosition;
  const platform::Vector3 p = t->position();
  return {p.x, p.y};
}

void EntityBase::setPosition(platform::Vector2 p) {
  // Without a view this does nothing and the position is not remembered; setBornPosition is the
  // call that stores one.
  if (auto* t = transform()) t->setPosition({p.x, p.y, 0});
}

platform::Vector3 EntityBase::positionV3() const {
  auto* t = transform();
  return t ? t->position() : platform::Vector3{_bornPosition.x, _bornPosition.y, 0};
}

void EntityBase::setPositionV3(const platform::Vector3& p) {
  if (auto* t = transform()) t->setPosition(p);
}

platform::Vector2 EntityBase::getDropPosition() const {
  const int i = QFMath::random(-10, 10);
  const int j = QFMath::random(-10, 10);
  // Steps of 5 and -10, for example, shift the point by (0.1, -0.2), which keeps several drops
  // from one place apart.
  return position() + platform::Vector2{i * 0.02f, j * 0.02f};
}

void EntityBase::setVisible(bool v) {
  // Remembered even without an animator, for OnPrefabLoaded to apply.
  _visible = v;
  if (auto* player = animPlayer.get())
    if (auto* r = player->render.get()) r->setEnabled(v);
}
