// The stored permanent weapon levels ("weapon_level_data"): read as at start-up, every stored id's
// level and row looked up, one level-up each, and the saved text read back to the same levels.
#include <cstdint>
#include <string>

#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RoleTables.h"
#include "fuzz/support/FuzzSupport.h"
#include "progression/maps/mgrWeapon.h"

namespace {
// Weapon "w" has three level rows, "bare" none.
const char* kCfg = R"({"weapon_up_db": {"w": [{"id": "w", "level": 1}, {"id": "w", "level": 2}, {"id": "w", "level": 3}]}})";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  static const bool loaded = CfgLoader::loadText(kCfg);
  if (!loaded) fuzz::fail("the harness configuration did not load");
  FileRecord::resetForTests();
  FileRecord::writeEnable = false;
  FileRecord::record = FileRecord::Record{};
  FileRecord::setData(mgrWeapon::kSaveKey, std::string(fuzz::text(data, size)));
  mgrWeapon::init();
  auto ids = mgrWeapon::weapon_level_data;
  ids.emplace("w", 0);
  ids.emplace("bare", 0);
  for (const auto& [id, unused] : ids) {
    (void)unused;
    auto row = mgrWeapon::getWeaponUpDb(id, mgrWeapon::kCurrentLevel);
    if (row && row->id != id) fuzz::fail("weapon [" + id + "] read another weapon's row");
    if (id == "w" && !row) fuzz::fail("a weapon with rows read no row");
    mgrWeapon::isMaxLevel(id);
    mgrWeapon::lvup(id);
  }
  const auto levels = mgrWeapon::weapon_level_data;
  if (!levels.empty()) {
    mgrWeapon::init();
    if (mgrWeapon::weapon_level_data != levels) fuzz::fail("the saved levels read back differently");
  }
  mgrWeapon::resetForTests();
  FileRecord::resetForTests();
  return 0;
}
