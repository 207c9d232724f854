#include "CreatorSlotsCheck.h"

#include <fstream>
#include <sstream>

#include "app/compose/Compose.h"
#include "battle/controller/GameManager.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"

namespace {
// Heroes (-1) and breakable objects (1) are not made through a creator table.
constexpr int kHero = -1;
constexpr int kEnemy = 0;
constexpr int kObject = 1;
constexpr int kBuilding = 2;

template <class Fun>
bool slotFilled(const std::vector<Fun>& table, int classId) {
  return classId >= 0 && classId < static_cast<int>(table.size()) && table[static_cast<size_t>(classId)];
}
}  // namespace

void checkCreatorSlots(const std::filesystem::path& assets, std::vector<std::string>& faults) {
  const std::string name = "Game/cfg/allCfgDb.json";
  std::ifstream in(assets / name, std::ios::binary);
  if (!in) return;  // the document check reports a missing document
  std::ostringstream text;
  text << in.rdbuf();
  if (!CfgLoader::loadText(text.str())) return;  // and one that does not load

  // The tables as the battle wiring fills them.
  compose::registerCreators();
  GameManager::initMonsterCreater();
  GameManager::initTowerCreater();
  const auto& monsters = GameManager::monCreateFuns;
  const auto& towers = GameManager::towerCreateFuns;
  // Until the tower classes are wired, building rows cannot be judged.
  const bool towersWired = std::any_of(towers.begin(), towers.end(), [](const auto& f) { return static_cast<bool>(f); });

  for (const auto& [id, row] : db::get_role_db_map()) {
    if (row->type == kHero || row->type == kObject) continue;
    const int classId = row->classId;
    const auto where = name + ": role_db [" + id + "] classId " + std::to_string(classId);
    // Class ids beyond a table are read as class 0 by the battle.
    if (row->type == kEnemy && classId < GameManager::kMonsterSlots && !slotFilled(monsters, classId))
      faults.push_back(where + ": no monster class in that slot");
    if (row->type == kBuilding && towersWired && classId < GameManager::kTowerSlots && !slotFilled(towers, classId))
      faults.push_back(where + ": no tower class in that slot");
  }
}
