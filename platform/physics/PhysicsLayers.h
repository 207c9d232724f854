// The layer file: the names of the object layers and which pairs of them meet in the physics
// world. Read once at start-up (and by the content validator); until then every layer meets every
// other and only "Default" has a name.
//
//   {"layers": {"Default": 0, "Hero": 9, ...},        name -> layer number 0..31, each once
//    "collide": [["Hero", "Monster"], ...]}            pairs that meet (both ways); no others do
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/Physics2D.h"

namespace platform::physics {

struct LayerSetup {
  std::array<std::string, 32> names;  // by layer number; "" for an unused layer
  Physics2D::Matrix matrix{};         // row a, bit b: layers a and b meet
};

class PhysicsLayers {
 public:
  // Project path of the shipped layer file.
  static constexpr const char* kLayerFile = "Assets/Game/cfg/physics_layers.json";

  // The set-up in the text; nullopt when anything is wrong, with one line per fault in `faults`.
  static std::optional<LayerSetup> parse(const std::string& text, std::vector<std::string>& faults);
  // The names become the project's layers (Layers) and the pairs its collision matrix.
  static void apply(const LayerSetup& setup);
  // parse and apply; a faulty text is logged and changes nothing (false).
  static bool load(const std::string& text);
};

}  // namespace platform::physics
