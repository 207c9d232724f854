/*
 * Runs the door as a chain of animation ends, tweens and timers. The end of the opening animation
 * arms the trigger, the hero's touch starts enterDoor, and the closing of the skill choice, or the
 * lack of one, leads to returnFromDoor. The flags entered_ and returning_ let each half run once
 * per door. Delayed steps hold a handle to the door and look the hero up again, since either may
 * be gone by then.
 */
#include "battle/world/AnimDoor.h"

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/Behaviours.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "platform/codec/Json.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"

namespace {

void simulateHero(Hero& hero, bool on) {
  if (auto* body = hero.rigidBody.get()) body->setSimulated(on);
}
}  // namespace

// Only awake uses the path, so it has to be set before then to have an effect.
void AnimDoor::setFields(const nlohmann::ordered_json& fields) {
  playerPath_ = fields.value("player", std::string());
}

void AnimDoor::awake() {
  auto* go = gameObject();
  SpriteSheetPlayer* found = nullptr;
  if (!playerPath_.empty())
    if (auto* child = go->findChild(playerPath_)) found = child->getComponent<SpriteSheetPlayer>();
  // Also the fallback when the named child is missing or has no player.
  if (!found) found = go->getComponentInChildren<SpriteSheetPlayer>(true);
  player = platform::Ptr<SpriteSheetPlayer>::from(found);
  if (found) found->onComplateCallback = [self = platform::Ptr<AnimDoor>::from(this)](const std::string& name) {
    if (auto* door = self.get()) door->onAnimComplete(name);
  };
  trigger_.value = platform::Ptr<platform::physics::Collider2D>::from(go->getComponentInChildren<platform::physics::Collider2D>(true));
  // Off from the start: the physics step of the door's first frame comes before its first-frame
  // hook, and a hero standing on the spot would walk in before the door has opened.
  setTriggerEnabled(false);
  QFEventDispatcher::RegisterEvent(MSG::GAME_FINISH, this, [this](const std::any&) {
    platform::destroyImmediate(gameObject());
  });
  QFEventDispatcher::RegisterEvent(MSG::CLOSE_LVUP_PANEL, this, [this](const std::any&) { returnFromDoor(); });
}

// The end of this animation is what enables the trigger, through onAnimComplete; without a player
// the door cannot be entered.
void AnimDoor::onEnable() {
  if (auto* p = player.get()) {
    p->stop();
    p->play(kStartAnim, false);
  }
}

// Both registered handlers capture the bare pointer to this door, so they must be removed before
// it is gone.
void AnimDoor::onDestroy() { QFEventDispatcher::RemoveEvent(this); }

void AnimDoor::setTriggerEnabled(bool on) {
  if (auto* c = trigger_.value.get()) c->setEnabled(on);
}

void AnimDoor::onAnimComplete(const std::string& name) {
  if (name != kStartAnim) return;
  // The same animation plays again when the hero comes out. bFirst is false by then, so the
  // trigger stays off and the hero cannot walk straight back in; the door just idles until it
  // closes.
  if (bFirst) {
    bFirst = false;
    setTriggerEnabled(true);
  }
  if (auto* p = player.get()) p->play(kIdleAnim, true);
}

void AnimDoor::onTriggerEnter2D(platform::physics::Collider2D* other) {
  if (entered_.value) return;
  Hero* hero = GameManager::battleHero();
  if (!hero) return;
  auto entity = BehaviourScript::findEntity(other);
  if (entity.get() != hero) return;
  enterDoor();
}

// Needs a living hero, which onTriggerEnter2D has checked; the pointer is used here without a
// test.
void AnimDoor::enterDoor() {
  Hero* hero = GameManager::battleHero();
  entered_.value = true;
  // 1.
  setTriggerEnabled(false);
  // With the body out of the simulation, physics does not work against the tween that moves the
  // hero. returnFromDoor switches it on again.
  simulateHero(*hero, false);
  // 2.
  QFEventDispatcher::DispatchEventImm(MSG::HIDE_GAME_UI, true);
  // 3. The hero walks into the door and vanishes as it closes.
  auto self = platform::Ptr<AnimDoor>::from(this);
  if (auto* heroTransform = hero->transform()) {
    // The walk takes 0.5 and so ends before the mask is requested at 1. The room changes at 1 + 1
    // = 2, inside the mask's time of 2.
    platform::tween::move(heroTransform, transform()->position(), kWalkInTime)
        .setEase(platform::tween::Ease::InOutSine)
        .onComplete([self] {
          AnimDoor* door = self.get();
          Hero* h = GameManager::battleHero();
          if (!door || !h) return;
          if (auto* view = h->gameObject.get()) view->setActive(false);
          if (auto* p = door->player.get()) p->play(kEndAnim, false);
        });
  }
  // 4. The next room and the skill choice, behind the mask.
  Timer::callLater(
      kMaskDelay,
      [self] {
        QFEventDispatcher::DispatchEventImm(MSG::SHOW_UI_MASK, kMaskTime);
        Timer::callLater(
            kRoomDelay,
            [self] {
              AnimDoor* door = self.get();
              if (!door || !GameManager::Inst) return;
              GameManager::Inst->updateMapRes();
              // The door is looked up again after this call, which may have led to its removal. If
              // the choice has already closed by then, returning_ makes the second returnFromDoor
              // do nothing.
              BattleSeams::alertSkillPanel(-1);
              // With no skill to offer no choice opens, and nothing would ever bring the hero back.
              if (AnimDoor* d = self.get(); d && !BattleSeams::levelUpOpen()) d->returnFromDoor();
            },
            self);
      },
      self);
}

void AnimDoor::returnFromDoor() {
  // A choice closing before the hero went in is not this door's.
  if (!entered_.value || returning_.value) return;
  // Set before anything else, so that another closing panel during the delays below cannot start a
  // second return.
  returning_.value = true;
  if (auto* p = player.get()) p->play(kStartAnim, false);
  QFEventDispatcher::DispatchEventImm(MSG::HIDE_GAME_UI, false);
  auto self = platform::Ptr<AnimDoor>::from(this);
  Timer::callLater(
      kComeOutDelay,
      [self] {
        AnimDoor* door = self.get();
        if (!door) return;
        // Undoes what enterDoor did to the hero. Without a hero the remaining steps still run, so
        // the door closes and is removed anyway.
        if (Hero* hero = GameManager::battleHero()) {
          if (auto* view = hero->gameObject.get()) view->setActive(true);
          simulateHero(*hero, true);
        }
        if (GameManager::Inst && GameManager::Inst->monCreater) GameManager::Inst->monCreater->leftNextWaveTime = 0;
        if (auto* p = door->player.get()) p->play(kEndAnim, false);
        // Leaves the closing animation time to show: the hero appears 2.2 after the return began
        // and the door is destroyed at 2.2 + 1 = 3.2.
        Timer::callLater(
            kCloseDelay,
            [self] {
              if (auto* d = self.get()) platform::destroyImmediate(d->gameObject());
            },
            self);
      },
      self);
}
