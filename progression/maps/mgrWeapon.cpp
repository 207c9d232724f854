#include "progression/maps/mgrWeapon.h"

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrWeapon", [] { mgrWeapon::resetForTests(); });
}

void mgrWeapon::init() {
  weapon_level_data = Tools::safeParseJson<std::map<std::string, int>>(FileRecord::getData(kSaveKey).value_or(""));
}

void mgrWeapon::resetForTests() { weapon_level_data.clear(); }
