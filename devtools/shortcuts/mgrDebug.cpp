#include "devtools/shortcuts/mgrDebug.h"

#include "channel/facade/mgrSdk.h"
#include "platform/input/Keyboard.h"

void mgrDebug::update(float) {
  using platform::input::Key;
  using platform::input::Keyboard;
  if (Keyboard::wentDown(Key::Escape)) mgrSdk::exitGame();
}
