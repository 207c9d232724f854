// A map's view as the battle reads it: the input stands in for the view asset of the shipped
// maps ("Assets/Game/map/map_1.prefab"), and a battle is played on one of them, picked by the
// input's first byte: survival, tower defence, the "dead" variant and the climbing tower. The map
// code takes its wall tiles ("Layer_Phy"), its named spawn points ("group_point") and its towers
// ("tower_group"); the battle spawns on them, builds on the tiles and looks its points up.
#include <cstdint>
#include <string>

#include "battle/controller/GameManager.h"
#include "battle/world/GameMap.h"
#include "fuzz/support/FuzzBattle.h"
#include "platform/core/Frame.h"
#include "platform/files/Files.h"

namespace {
const char* const kMaps[] = {"1", "201", "100", "301"};
constexpr int kFrames = 120;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string mapId = kMaps[data[0] % std::size(kMaps)];
  if (!platform::files::writeFileAtomic(fuzz::battleAssets() / "Game/map/map_1.prefab",
                                        fuzz::text(data + 1, size - 1)))
    fuzz::fail("cannot write the map view");
  if (fuzz::startBattle({}, mapId)) {
    for (int i = 0; i < kFrames && GameManager::Inst; ++i) {
      platform::Frame::runFrame();
      if (i == kFrames / 2 && GameManager::Inst && GameManager::Inst->map) {
        auto& map = *GameManager::Inst->map;
        for (const char* name : {"point_1", "point_2", "p1", "", "core"}) (void)map.findGroupPoint(name);
        GameManager::Inst->createTowerUnderHero("1");
      }
    }
  }
  fuzz::endBattle();
  return 0;
}
