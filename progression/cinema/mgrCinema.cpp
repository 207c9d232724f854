#include "progression/cinema/mgrCinema.h"

#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrCinema", [] { mgrCinema::resetForTests(); });
}

void mgrCinema::awake() { Inst = platform::Ptr<mgrCinema>::from(this); }

void mgrCinema::start() {
  // Story states switch at the next update, never inside setNextStoryState.
  _fsmObject = std::make_shared<SimpleFSM>(false);
}

void mgrCinema::update(float dt) {
  if (beginUpdate && _fsmObject) _fsmObject->updateStoryState(dt);
}

void mgrCinema::resetForTests() {
  Inst.reset();
  beginUpdate = false;
}
