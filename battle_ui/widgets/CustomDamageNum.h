// Floating damage numbers. The class-wide part is the shared container "Damage" on UI layer 0,
// made once by the main scene on entry and kept across battles; the number widgets come later.
#pragma once

#include "platform/core/Object.h"
#include "platform/ui/GComponent.h"

class CustomDamageNum {
 public:
  static constexpr const char* kContainerName = "Damage";

  // The container, or null before init.
  static platform::Ptr<platform::ui::GComponent> centerNode;

  // Once per process: the container on UI layer 0, at the centre of the UI root. Later calls do
  // nothing.
  static void init();

  static void resetForTests();
};
