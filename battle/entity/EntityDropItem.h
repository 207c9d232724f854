// A pickup lying on the battle map (experience, coins, gems, heals, magnets, chests, skills,
// custom items), held in the controller's drop-item list and pooled in "dropitem" by its view path.
//
// It waits in "idle" until the hero comes within its pick-up range (chests and skill pickups: until
// the hero touches them), or the auto-pickup time or the shop tower calls it; then it backs off,
// flies to the hero (or the shop tower) and grants what it holds on arrival. Common pickups that
// drift far off screen go quietly. The controller counts the live pickups (createItem and the
// list's removal).
#pragma once

#include <memory>
#include <string>

#include "battle/entity/EntityBase.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Sprite;
namespace render {
class SpriteRenderer;
}
}  // namespace platform

enum class EntityDropType : int {
  Exp = 0,
  Coin = 1,
  Diamon = 2,
  Hp = 3,
  Pickup = 4,
  Box1 = 5,
  Box2 = 6,
  Box3 = 7,
  Skill = 8,
  CustomItem = 9,
};

class EntityDropItem : public EntityBase {
 public:
  struct ExpState {
    static constexpr const char* Idle = "idle";
    static constexpr const char* FlayToHero = "flayToHero";
    static constexpr const char* FlayToTower = "FlayToTower";
    static constexpr const char* Remove = "Remove";
  };
  static constexpr const char* kGemSound = "LS_Gem_v04-01-B.ogg";
  static constexpr float kGemSoundInterval = 0.2f;
  // Common pickups measure their distance this often; the rare ones every frame.
  static constexpr float kMeasureInterval = 0.2f;
  // Chests and skill pickups wait until the hero is this close.
  static constexpr float kTouchDistance = 0.5f;
  static constexpr float kBackOffSpeed = -5;
  static constexpr float kBoxStartSpeed = 20;
  static constexpr float kAcceleration = 15;
  static constexpr float kFarAway = 10000;
  static constexpr int kSortOrder = -9900;
  static constexpr const char* kIconChild = "icon";
  static constexpr const char* kBubbleChild = "qipao";
  // The item sprite that shows the bubble.
  static constexpr const char* kBubbleSprite = "Crimson";
  static constexpr const char* kCoinItem = "2";
  static constexpr const char* kDiamondItem = "1";

  EntityDropType type = EntityDropType::Exp;
  float distanceToHero = kFarAway;
  bool autoPickToHero = false;
  bool autoPickToTower = false;
  float moveSpeed = 9;
  float count = 0;
  std::string itemId;
  std::string skillId;
  // The map's item rings: data row, ring and sector (read when the pickup is removed).
  int customIntValue1 = 0;
  int customIntValue2 = 0;
  int customIntValue3 = 0;
  float curSpeed = 0;
  platform::Ptr<platform::render::SpriteRenderer> spriteIcon;
  platform::Ptr<platform::GameObject> qipao;
  float leftUpdateTime = 0;

  // Chests and skill pickups (kinds 5 to 8): the hero has to touch them.
  static bool isBox(EntityDropType t);
  bool isBox() const { return isBox(type); }

  // ---- pool life cycle ----
  void init() override;
  void reuse() override;
  void unuse() override;
  void OnEntityLoaded() override;
  void updateSortOrder() override;

  // Chests and skill pickups ask for their off-screen arrow; then the item's icon.
  virtual void start();
  // The item_db sprite of a custom item on the "icon" child (from the sprite atlas folder).
  void checkItemIcon();
  // Ends without granting: the drop list takes it away.
  virtual void dead();
  // Common pickups fly to the hero; chests and skill pickups ignore it.
  virtual void gotoHero();
  // What the pickup grants, once it reached the hero or the shop tower.
  virtual void onReachHero();

 protected:
  void enterIdle();
  // Gems only: to the hero while the auto-pickup time runs, else to the shop tower when it lies
  // within the shop's reach.
  void decideAutoPick();
  void updateDistanceToHero(float dt);
  void enterFlayToHero();
  void updateFlayToHero(float dt);
  void enterFlayToTower();
  void updateFlayToTower(float dt);
  void enterRemove();

 private:
  // One step towards `target`; true (after the grant) once it arrived.
  bool flyTowards(platform::Vector2 target, float dt);
  void playGemSound();

  bool autoPickPending_ = false;
  std::shared_ptr<platform::Sprite> defaultIcon_;
};
