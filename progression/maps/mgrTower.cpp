#include "progression/maps/mgrTower.h"

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrTower", [] { mgrTower::resetForTests(); });
}

void mgrTower::init() {
  auto text = FileRecord::getData(kSaveKey).value_or("");
  if (auto tree = platform::codec::tryParseJson(text); tree && tree->is_object()) {
    try {
      tower_level_data = tree->get<std::map<std::string, TowerData>>();
    } catch (const std::exception&) {
    }
  }
}

void mgrTower::resetForTests() { tower_level_data.clear(); }
