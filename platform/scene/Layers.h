// Names of the 32 object layers (GameObject::layer), a project setting that the layer file sets at
// start-up (physics::PhysicsLayers). Until then only layer 0, "Default", has a name.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

class Layers {
 public:
  static constexpr int kCount = 32;

  // The layer of that name, or -1 when no layer has it.
  static int nameToLayer(std::string_view name);
  // "" for a layer without a name or out of range.
  static const std::string& layerToName(int layer);
  // One bit per named layer; unknown names add nothing.
  static int getMask(std::initializer_list<std::string_view> names);

  // Replaces every name; an empty name leaves the layer unnamed.
  static void setNames(const std::array<std::string, kCount>& names);
  // Raised by every setNames, so cached masks know when to look again.
  static int version();

  static void resetForTests();
};

}  // namespace platform
