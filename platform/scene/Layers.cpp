/*
 * Keeps the layer names in one shared table and turns names into indexes and bit masks; setting or
 * resetting the names raises a version number, so a mask cached elsewhere can be seen as stale.
 */
#include "platform/scene/Layers.h"

#include "platform/core/Frame.h"

namespace platform {

namespace {
struct LayerNames {
  std::array<std::string, Layers::kCount> names;
  int version = 0;
  LayerNames() { names[0] = "Default"; }
};

LayerNames& state() {
  static LayerNames s;
  return s;
}

const int kResetHook = registerResetHook("layers", [] { Layers::resetForTests(); });
}  // namespace

int Layers::nameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  const auto& names = state().names;
  for (int i = 0; i < kCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

const std::string& Layers::layerToName(int layer) {
  static const std::string kNone;
  return layer >= 0 && layer < kCount ? state().names[layer] : kNone;
}

int Layers::getMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (auto n : names)
    if (int l = nameToLayer(n); l >= 0) mask |= 1u << l;
  return static_cast<int>(mask);
}

void Layers::setNames(const std::array<std::string, kCount>& names) {
  state().names = names;
  ++state().version;
}

int Layers::version() { return state().version; }

void Layers::resetForTests() {
  // Carried over because a fresh LayerNames starts again at 0, a number a cached mask may already
  // hold.
  int v = state().version;
  state() = LayerNames{};
  state().version = v + 1;
}

}  // namespace platform
