// Fixture of the tests that run a started battle: the battle runner's configuration (optionally
// changed by the test), the shipped assets, and compose::startBattle.
#pragma once

#include <functional>
#include <string>

#include "app/compose/Compose.h"
#include "platform/codec/Json.h"
#include "platform/files/Files.h"
#include "tests/support/BattleFixture.h"

namespace testing_support {

class BattleRunTest : public BattleTest {
 protected:
  // The runner's configuration, changed by `edit` when given.
  static std::string battleConfig(const std::function<void(platform::Json&)>& edit = nullptr) {
    auto doc = platform::codec::parseJson(platform::files::readFile(sourceDir() / "tests/support/battle_small.json"));
    if (edit) edit(doc);
    return platform::codec::dumpJson(doc);
  }
  // Every spawn row of the document due only after 10^6 s: a battle whose waves never spawn.
  static void holdWaves(platform::Json& d) {
    for (auto& [id, rows] : d["monster_wave_db"].items())
      for (auto& row : rows) row["startTime"] = 1e6;
  }
  // installBattle on `cfg`, then the battle started on the map with the hero.
  void startBattle(const std::string& cfg, const std::string& map = "1", const std::string& hero = "1") {
    install(cfg);
    compose::BattleStart s;
    s.mapId = map;
    s.heroId = hero;
    ASSERT_TRUE(compose::startBattle(s));
  }
};

}  // namespace testing_support
