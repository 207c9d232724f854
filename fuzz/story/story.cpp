// Story tables: a configuration document read as the start-up does, then its story read into
// steps and clips as the story player asks for it (every command's reader, positions against the
// anchors, colours, numbers).
#include <cstdint>
#include <string>

#include "framework/data/CfgLoader.h"
#include "fuzz/support/FuzzSupport.h"
#include "progression/cinema/mgrCinema.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  if (CfgLoader::loadText(fuzz::text(data, size))) {
    mgrCinema cinema;
    cinema.loadCinemaData("story3", [](const std::shared_ptr<TCinemaData>& story) {
      for (const auto& [step, clips] : story->steps)
        for (const auto& clip : clips)
          if (!clip.clipData) fuzz::fail("a clip without its record in step " + std::to_string(step));
    });
  }
  CfgLoader::resetForTests();
  return 0;
}
