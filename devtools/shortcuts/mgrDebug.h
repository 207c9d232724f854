// The shortcut manager on the persistent entry object: reads the keyboard once per frame. The
// back key (Escape, what the Android back key delivers) leaves the game through the SDK facade,
// in every scene. The developer combinations come with the developer panel.
#pragma once

#include "platform/scene/Component.h"

class mgrDebug : public platform::Component {
 public:
  void update(float dt) override;
};
