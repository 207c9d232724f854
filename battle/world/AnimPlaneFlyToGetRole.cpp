/*
 * Moves the object through five timed states, with leftTime counting each one down: in to the
 * middle, down, wait, up, and out to the left. Without overshoot the whole flight takes 2 + 1 + 1
 * + 1 + 2 = 7 seconds.
 */
#include "battle/world/AnimPlaneFlyToGetRole.h"

#include <algorithm>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/world/GameMap.h"
#include "platform/scene/GameObject.h"

namespace {
// The clamp matters on a state's last frame, when leftTime is below zero: the object then lands
// exactly on the target.
platform::Vector3 between(const platform::Vector3& a, const platform::Vector3& b, float t) {
  return platform::Vector3::lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}
}  // namespace

void AnimPlaneFlyToGetRole::onEnable() {
  const platform::Rect r = GameMap::screenRect;
  const platform::Vector2 c = r.center();
  startPos = {r.xMax(), c.y + kFlightHeight, 0};
  endPos = {r.x, c.y + kFlightHeight, 0};
  midPos = {c.x, c.y + kFlightHeight, 0};
  downPos = midPos - platform::Vector3{0, kDescent, 0};
  transform()->setPosition(startPos);
  state = 0;
  leftTime = flyTime;
}

// Each state moves, then changes when its time is spent; the overshoot is not carried over.
void AnimPlaneFlyToGetRole::update(float dt) {
  if (GameManager::isPause()) return;
  leftTime -= dt;
  auto* t = transform();
  switch (state) {
    case 0:
      // The target comes first because the fraction runs from 1 to 0: with 0.5 of 2 seconds left
      // it is 0.25, three quarters of the way to midPos.
      t->setPosition(between(midPos, startPos, leftTime / flyTime));
      if (leftTime <= 0) state = 1, leftTime = upDownTime;
      break;
    case 1:
      t->setPosition(between(downPos, midPos, leftTime / upDownTime));
      if (leftTime <= 0) state = 2, leftTime = waitTime;
      break;
    case 2:
      if (leftTime <= 0) {
        state = 3, leftTime = upDownTime;
        if (auto* gm = GameManager::Inst; gm && gm->hero) gm->hero->setVisible(false);
      }
      break;
    case 3:
      t->setPosition(between(midPos, downPos, leftTime / upDownTime));
      if (leftTime <= 0) state = 4, leftTime = flyTime;
      break;
    case 4:
      t->setPosition(between(endPos, midPos, leftTime / flyTime));
      if (leftTime <= 0) {
        // State 5 matches no case, so a further update before the object is gone cannot end the
        // battle twice.
        state = 5;
        if (auto* gm = GameManager::Inst) gm->gameOver(true);
        platform::destroy(gameObject());
      }
      break;
    default:
      break;
  }
}
