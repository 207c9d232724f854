// Story cinema driver: holds the story state machine that the story player registers its states
// on, and advances it every frame while the player has switched the update on. Story tables are
// loaded through it when the player opens.
#pragma once

#include <memory>

#include "framework/core/SimpleFSM.h"
#include "platform/scene/Component.h"

class mgrCinema : public platform::Component {
 public:
  static inline platform::Ptr<mgrCinema> Inst;
  static inline bool beginUpdate = false;
  static constexpr int defaultSpeed = 200;  // typing speed of a talk row that gives none

  void awake() override;
  void start() override;
  void update(float dt) override;

  static void changeUpdateState(bool on) { beginUpdate = on; }

  // Made when the component starts; kept between stories.
  std::shared_ptr<SimpleFSM> fsm() const { return _fsmObject; }

  static void resetForTests();

 private:
  std::shared_ptr<SimpleFSM> _fsmObject;
};
