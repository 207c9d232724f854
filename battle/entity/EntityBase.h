// The root of every pooled battle object (shooters, and through them roles, bullets and weapons;
// drop items): a new object id at each use (-1 in the pool, so ReuseInst handles taken before read
// null), a view instantiated from a view asset with its sprite-sheet animator, a spawn position
// and scale, an owning role, a visibility switch, its own state machine, a per-frame update that
// the battle controller calls, and a drawing order of round(-100 x y).
//
// Ownership: the pools and the controller's lists hold entities by std::shared_ptr; everything
// else holds them by ReuseInst<T> (or a weak_ptr where recycling must not cut the link, as the
// view's BehaviourScript). The view is a scene object the entity owns: it is destroyed with the
// entity's dispose, hidden while the entity waits in its pool.
#pragma once

#include <memory>
#include <string>

#include "framework/core/IAutoRemove.h"
#include "framework/core/ReuseImp.h"
#include "framework/core/ReuseInst.h"
#include "framework/core/SimpleFSM.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class EntityRole;
class SpriteSheetPlayer;

class EntityBase : public ReuseImp, public IAutoRemove, public std::enable_shared_from_this<EntityBase> {
 public:
  EntityBase();
  ~EntityBase() override;

  // The next object id to hand out.
  static inline int globalObjectId = 0;

  int objectId = -1;
  platform::Ptr<platform::GameObject> gameObject;
  // The view's transform; null without a view.
  platform::Transform* transform() const;
  platform::Ptr<SpriteSheetPlayer> animPlayer;
  int originFPS = 0;
  // The drawing order still has to be set (bullets and drop items set theirs once).
  bool bUpdateOrder = true;
  bool isDead = false;
  // The HUD keeps this entity's off-screen arrow even once it is dead.
  bool alwaysShowArrowInUi = false;
  SimpleFSM fsm{true};
  platform::Vector2 viewScale{1, 1};
  platform::Color originColor;
  bool bLoaded = false;

  // ---- pool life cycle ----
  void init() override;
  void reuse() override;
  void unuse() override;
  void dispose() override;

  bool autoRemove() const override { return autoRemove_; }
  void setAutoRemove(bool value) override { autoRemove_ = value; }
  virtual platform::Vector2 bornPosition() const { return _bornPosition; }
  // Also the view's local position, when there is a view.
  virtual void setBornPosition(platform::Vector2 p);
  virtual float bornScale() const { return _bornScale; }
  // Also the view's local scale (s, s, 1), when there is a view.
  virtual void setBornScale(float s);
  // The position lies inside the screen rectangle of the battle map.
  virtual bool isVisible() const;
  virtual EntityRole* parent() const;
  // With a role: the view becomes a child of the role's view, keeping its local placement; with
  // null: the view goes to the scene root, keeping its world placement. Stored either way.
  virtual void setParent(EntityRole* role);
  // Binds the view at `path`: at once from the resource cache, else when the load arrives (unless
  // the entity was bound or disposed meanwhile). An empty path: loaded without a view.
  virtual void LoadView(const std::string& path);
  // After the view is bound (not for an entity without a view).
  virtual void OnEntityLoaded() {}
  // Nothing until loaded; then the state machine steps and the drawing order follows y.
  virtual void Update(float dt);
  virtual void updateSortOrder();

  // ---- placement and view ----
  // World position of the view (the born position without a view).
  platform::Vector2 position() const;
  void setPosition(platform::Vector2 p);
  platform::Vector3 positionV3() const;
  void setPositionV3(const platform::Vector3& p);
  // The position offset by whole steps of 0.02 up to 0.2 on each axis.
  platform::Vector2 getDropPosition() const;
  bool visible() const { return _visible; }
  // Enables or disables the animator's sprite renderer.
  void setVisible(bool v);
  // Drops the bound flag and loads another view; the old one stays until the new one is bound.
  void reloadView(const std::string& path);
  // Binds an instantiated view; subclasses that build their own view call it.
  void OnPrefabLoaded(platform::GameObject* view);

 protected:
  // This entity as T (the entity must be owned by a std::shared_ptr, as pools and the controller
  // make them).
  template <class T>
  std::shared_ptr<T> selfAs() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  // round(-100 x y), halves to even, held within the int range (0 for NaN).
  static int sortOrderOf(float y);

  platform::Vector2 _bornPosition;
  float _bornScale = 1;
  bool _visible = true;
  mutable ReuseInst<EntityRole> _parent;

 private:
  bool autoRemove_ = false;
};
