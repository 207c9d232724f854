// The engine layer numbers the game compares objects' layers with and puts objects on, by the
// names of the layer file. Looked up on first use and again whenever the layer names change; a
// name the layer file lacks gives -1, the engine's value for a missing layer.
#pragma once

class LayerMaskValue {
 public:
  static int UI();
  // Map obstacles: rocks the egg boss runs into.
  static int MapObs();
  static int Hero();
};
