// A general follow camera for three-dimensional views: each frame it eases toward a point `dis`
// behind the target (seen at the Euler angles `euler`, moved by `offset` along its own axes).
// Nothing in the battle creates or drives it; a scene may carry it.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Transform;
}

class CameraFollow : public platform::Component {
 public:
  platform::Vector3 offset;
  platform::Vector3 euler;
  float dis = 1;
  platform::Ptr<platform::Transform> target;
  // Follow on the ground plane: the target's height is taken as 0.
  bool lockY = false;
  float lerp = 0.5f;

  void lateUpdate(float dt) override;
  // "offset", "euler", "dis", "lockY", "lerp".
  void setFields(const nlohmann::ordered_json& fields) override;
};
