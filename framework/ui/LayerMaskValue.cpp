/*
 * Keeps three layer numbers in one static and looks all of them up again when the version of the
 * layer names differs from the stored one.
 */
#include "framework/ui/LayerMaskValue.h"

#include "platform/scene/Layers.h"

namespace {
struct Values {
  // Starts at -1 so that the first call sees a different version and fills the numbers.
  int version = -1;
  int ui = -1, mapObs = -1, hero = -1;
};

const Values& values() {
  static Values v;
  if (v.version != platform::Layers::version()) {
    using platform::Layers;
    v.version = Layers::version();
    v.ui = Layers::nameToLayer("UI");
    v.mapObs = Layers::nameToLayer("MapObs");
    v.hero = Layers::nameToLayer("Hero");
  }
  return v;
}
}  // namespace

int LayerMaskValue::UI() { return values().ui; }
int LayerMaskValue::MapObs() { return values().mapObs; }
int LayerMaskValue::Hero() { return values().hero; }
