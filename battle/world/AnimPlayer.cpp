/*
 * Passes play and trigger requests to the animator and remembers its initial speed, so that a held
 * pose can be followed by normal playback.
 */
#include "battle/world/AnimPlayer.h"

#include "platform/render/Animator.h"
#include "platform/scene/GameObject.h"

void AnimPlayer::awake() {
  if (auto* a = animator()) animOriginSpeed = a->speed();
}

platform::render::Animator* AnimPlayer::animator() {
  auto& found = _animator.value;
  if (!found) found = platform::Ptr<platform::render::Animator>::from(getComponent<platform::render::Animator>());
  return found.get();
}

void AnimPlayer::playAnim(const std::string& animName, float normalizedTime, float speed) {
  auto* a = animator();
  if (!a || animName.empty()) return;
  // The speed is set on every play, so the near-zero one left by simulate does not carry over.
  a->setSpeed(speed < 0 ? animOriginSpeed : speed);
  a->play(animName, normalizedTime);
}

void AnimPlayer::simulate(const std::string& animName, float normalizedTime) { playAnim(animName, normalizedTime, kHoldSpeed); }

void AnimPlayer::setTrigger(const std::string& name) {
  if (auto* a = animator()) a->setTrigger(name);
}
