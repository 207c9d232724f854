// The exit door of the climbing tower (the portal view the battle controller places at the world
// origin when the free time after a cleared wave begins). The hero walks in and disappears, the
// next room loads and a skill choice opens; when the choice closes the hero comes back out, the
// next wave starts at once and the door goes away. "GAME_FINISH" removes it at any time; its
// delays are timers of the door, so they lapse with it.
#pragma once

#include <string>

#include "framework/core/IEventListener.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

class SpriteSheetPlayer;
namespace platform::physics {
class Collider2D;
}

class AnimDoor : public platform::Component, public IEventListener {
 public:
  static constexpr const char* kStartAnim = "start";
  static constexpr const char* kIdleAnim = "idle";
  static constexpr const char* kEndAnim = "end";
  static constexpr float kWalkInTime = 0.5f;
  static constexpr float kMaskDelay = 1;
  static constexpr float kRoomDelay = 1;
  static constexpr float kMaskTime = 2;
  static constexpr float kComeOutDelay = 2.2f;
  static constexpr float kCloseDelay = 1;

  // The door's animations "start" (opening), "idle" (open, looping) and "end" (closing); the
  // first player on the object or below unless the view names a child ("player").
  platform::Ptr<SpriteSheetPlayer> player;
  // The first opening has not completed yet: the trigger waits for it.
  bool bFirst = true;

  bool isListenerValid() override { return alive(); }

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
  void onTriggerEnter2D(platform::physics::Collider2D* other) override;
  // "player": path of the child that holds the sprite-sheet player.
  void setFields(const nlohmann::ordered_json& fields) override;

  // The hero has gone in and not yet come back out.
  bool heroInside() const { return entered_.value && !returning_.value; }

 private:
  void onAnimComplete(const std::string& name);
  void enterDoor();
  void returnFromDoor();
  void setTriggerEnabled(bool on);

  std::string playerPath_;
  platform::NotCopied<platform::Ptr<platform::physics::Collider2D>> trigger_;
  platform::NotCopied<bool> entered_;
  platform::NotCopied<bool> returning_;
};
