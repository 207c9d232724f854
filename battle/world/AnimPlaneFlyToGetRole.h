// The finish animation of a won battle, carried by a map's finish asset: a plane flies in over
// the screen, descends, picks the hero up, flies out and then ends the battle as won. It runs on
// the battle's clock: a pause freezes it.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class AnimPlaneFlyToGetRole : public platform::Component {
 public:
  static constexpr float flyTime = 2;
  static constexpr float upDownTime = 1;
  static constexpr float waitTime = 1;
  // How far the plane descends to the hero.
  static constexpr float kDescent = 1.7f;
  // Height of the flight above the screen centre.
  static constexpr float kFlightHeight = 3;

  int state = 0;
  platform::Vector3 startPos, midPos, endPos, downPos;
  float leftTime = 0;

  // Starts over from the right edge of the screen.
  void onEnable() override;
  void update(float dt) override;
};
