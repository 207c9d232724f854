// The battle content rows as a battle uses them: the input is a JSON merge patch over the battle
// runner's configuration (tests/support/battle_small.json); a battle is started on the patched
// document on map "1" with hero "1" and run for two seconds. No row may stall the start: map
// drops stay within their bound.
#include <cstdint>
#include <string>

#include "app/compose/Compose.h"
#include "battle/controller/GameManager.h"
#include "framework/data/db.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/codec/Json.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/files/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  static const std::string dataDir = platform::Application::persistentDataPath();
  static const platform::Json base = platform::codec::parseJson(platform::files::readFile(FUZZ_BATTLE_CFG));
  auto patch = platform::codec::tryParseJson(fuzz::text(data, size));
  if (!patch || !patch->is_object()) return 0;
  platform::Json doc = base;
  doc.merge_patch(*patch);

  platform::resetAllForTests();
  platform::Time::useFixedStep();
  platform::Random::seed(1);
  platform::Application::setPersistentDataPath(dataDir);
  compose::BattleSetup setup;
  setup.dataDir = std::filesystem::path(dataDir) / "battle";
  setup.cfgText = platform::codec::dumpJson(doc);
  if (compose::installBattle(setup)) {
    if (compose::startBattle(compose::BattleStart{}) && GameManager::Inst) {
      int rings = 0;
      if (auto rows = db::get_map_drop_item_db_map().get("1")) rings = 3 * rows->size();
      const size_t drops = GameManager::Inst->dropItemList->getList().size();
      if (drops > static_cast<size_t>(rings * db::kMaxDropCount))
        fuzz::fail("the map's drops passed their bound: " + std::to_string(drops));
      platform::Frame::runFrames(120);
    }
    GameManager::destroy();
  }
  platform::resetAllForTests();
  return 0;
}
