// Layer masks the battle tests against, one bit for the physics layer of each name (from the layer
// file). Worked out on first use and again whenever the layer names change (a layer file loaded
// later), so a mask never stays stale; a name the layer file lacks gives 0.
#pragma once

class PhyMask {
 public:
  static int Ground();
  static int Body();
  static int Foot();
  static int UI();
  static int Tower();
  static int Wall();
  // The tower-defence tap's ray finds the building tapped on this mask.
  static int Shop();
  static int Trap();
  // A building under the hero blocks the cell it would be built on.
  static int TrapObs();
};
