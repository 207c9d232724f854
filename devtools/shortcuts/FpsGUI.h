// The frame-rate overlay: counts frames and, every half second of game time, turns them into a
// rate; the immediate-mode GUI pass shows it as "FSP:<rate>" below a 100-pixel space. Game time
// is scaled, so at time scale 2 the label shows about half the real rate. Added by the developer
// panel to the entry object and never removed.
#pragma once

#include <string>

#include "platform/render/ImmediateGui.h"

class FpsGUI : public platform::render::GuiComponent {
 public:
  static constexpr const char* kLabelPrefix = "FSP:";
  static constexpr float kMeasureSeconds = 0.5f;

  // The last measured rate, shared by every overlay.
  static inline int value = 0;
  int offsetSpace = 100;

  void update(float dt) override;
  void onGUI() override;

 private:
  float _loop = 0;
  // Game time of the last measurement; 0 at first, so the first rate spreads the frames counted
  // since the overlay came over the whole time since start.
  float _time = 0;
};
