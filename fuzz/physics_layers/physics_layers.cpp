// The layer file: parsed as the content validator does and, when sound, applied as start-up does
// (layer names and the collision matrix).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/core/Frame.h"
#include "platform/physics/PhysicsLayers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  std::vector<std::string> faults;
  if (auto setup = platform::physics::PhysicsLayers::parse(std::string(fuzz::text(data, size)), faults)) {
    if (!faults.empty()) fuzz::fail("a sound layer file reported faults");
    platform::physics::PhysicsLayers::apply(*setup);
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b)
        if (((setup->matrix[a] >> b) & 1u) != ((setup->matrix[b] >> a) & 1u)) fuzz::fail("the matrix is not symmetric");
  } else if (faults.empty()) {
    fuzz::fail("a refused layer file named no fault");
  }
  platform::resetAllForTests();
  return 0;
}
