// A thin wrapper of the animator on the same object, which a view may carry. Nothing in the
// battle drives it; views and tools call it.
#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform::render {
class Animator;
}

class AnimPlayer : public platform::Component {
 public:
  // The animator's speed that holds a pose.
  static constexpr float kHoldSpeed = 0.000001f;

  // Plays state `animName` of layer 0 from `normalizedTime` at `speed`; a negative speed plays at
  // the speed the animator had at creation. Nothing without an animator or with an empty name.
  void playAnim(const std::string& animName, float normalizedTime, float speed);
  // Holds the pose of `animName` at `normalizedTime`.
  void simulate(const std::string& animName, float normalizedTime);
  void setTrigger(const std::string& name);

  void awake() override;

  float animOriginSpeed = 1;

 private:
  platform::render::Animator* animator();
  // Found on first use; a copy finds its own.
  platform::NotCopied<platform::Ptr<platform::render::Animator>> _animator;
};
