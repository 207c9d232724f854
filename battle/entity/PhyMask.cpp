/*
 * Serves physics layer masks from one static cache. Each accessor goes through masks(), which
 * compares the stored layer version with the current one and refills the cache on a difference.
 */
#include "battle/entity/PhyMask.h"

#include "platform/scene/Layers.h"

namespace {
struct Masks {
  int version = -1;
  int ground = 0, body = 0, foot = 0, ui = 0, tower = 0, wall = 0, shop = 0, trap = 0, trapObs = 0;
};

const Masks& masks() {
  static Masks m;
  // All nine masks are refilled together, so one version covers them; a new mask must be filled in
  // this block too, or it stays 0.
  if (m.version != platform::Layers::version()) {
    using platform::Layers;
    m.version = Layers::version();
    m.ground = Layers::getMask({"Ground"});
    m.body = Layers::getMask({"Body"});
    m.foot = Layers::getMask({"Foot"});
    m.ui = Layers::getMask({"UI"});
    m.tower = Layers::getMask({"Tower"});
    m.wall = Layers::getMask({"Wall"});
    m.shop = Layers::getMask({"Shop"});
    m.trap = Layers::getMask({"Trap"});
    m.trapObs = Layers::getMask({"TrapObs"});
  }
  return m;
}
}  // namespace

int PhyMask::Ground() { return masks().ground; }
int PhyMask::Body() { return masks().body; }
int PhyMask::Foot() { return masks().foot; }
int PhyMask::UI() { return masks().ui; }
int PhyMask::Tower() { return masks().tower; }
int PhyMask::Wall() { return masks().wall; }
int PhyMask::Shop() { return masks().shop; }
int PhyMask::Trap() { return masks().trap; }
int PhyMask::TrapObs() { return masks().trapObs; }
