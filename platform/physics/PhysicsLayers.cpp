/*
 * Turns the layer file's text into names and a collision matrix, collecting faults as it goes so
 * that one run reports many of them. Names are read before pairs, since pairs are resolved through
 * them. Only a set-up without faults reaches the global layer names and physics settings.
 */
#include "platform/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Layers.h"

namespace platform::physics {

namespace {
int layerNamed(const LayerSetup& s, const std::string& name) {
  // Unused layers hold an empty name, so an empty search would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (s.names[i] == name) return i;
  return -1;
}
}  // namespace

std::optional<LayerSetup> PhysicsLayers::parse(const std::string& text, std::vector<std::string>& faults) {
  // The caller's list may already hold entries; only faults added from here on fail this parse.
  size_t before = faults.size();
  // With exceptions off, a syntax error gives a discarded value, tested below.
  auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    faults.push_back("not a JSON object");
    return std::nullopt;
  }
  LayerSetup setup;
  const auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_object()) {
    faults.push_back("\"layers\" must be an object of layer names and numbers");
  } else {
    for (const auto& [name, number] : layers->items()) {
      if (name.empty()) {
        faults.push_back("a layer has an empty name");
        continue;
      }
      if (!number.is_number_integer() || number.get<int>() < 0 || number.get<int>() > 31) {
        faults.push_back(fmt::format("layer \"{}\": {} is not a layer number 0..31", name, number.dump()));
        continue;
      }
      int n = number.get<int>();
      // The first name keeps the number; a later one is a fault.
      if (!setup.names[n].empty()) {
        faults.push_back(fmt::format("layer {} is named twice: \"{}\" and \"{}\"", n, setup.names[n], name));
        continue;
      }
      setup.names[n] = name;
    }
  }
  const auto collide = doc.find("collide");
  if (collide == doc.end() || !collide->is_array()) {
    faults.push_back("\"collide\" must be a list of layer name pairs");
  } else {
    for (size_t i = 0; i < collide->size(); ++i) {
      const auto& pair = (*collide)[i];
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        faults.push_back(fmt::format("collide [{}]: not a pair of layer names", i));
        continue;
      }
      int a = layerNamed(setup, pair[0].get<std::string>());
      int b = layerNamed(setup, pair[1].get<std::string>());
      // Both names are checked, so a pair with two unknown names gives two faults.
      for (int k = 0; k < 2; ++k)
        if ((k == 0 ? a : b) < 0)
          faults.push_back(fmt::format("collide [{}]: \"{}\" is not a layer", i, pair[k].get<std::string>()));
      if (a < 0 || b < 0) continue;
      // The matrix starts at zero, so a layer meets itself only if paired with itself. For layers
      // 0 and 9, row 0 gains 512 and row 9 gains 1.
      setup.matrix[a] |= 1u << b;
      setup.matrix[b] |= 1u << a;
    }
  }
  if (faults.size() != before) return std::nullopt;
  return setup;
}

void PhysicsLayers::apply(const LayerSetup& setup) {
  Layers::setNames(setup.names);
  // Replaces the whole matrix, dropping earlier per-pair changes.
  Physics2D::setCollisionMatrix(setup.matrix);
}

bool PhysicsLayers::load(const std::string& text) {
  std::vector<std::string> faults;
  auto setup = parse(text, faults);
  if (!setup) {
    for (const auto& f : faults) log::error(fmt::format("{}: {}", kLayerFile, f));
    return false;
  }
  apply(*setup);
  return true;
}

}  // namespace platform::physics
