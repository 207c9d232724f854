#include "CreatorSlotsCheck.h"

#include <fstream>
#include <set>
#include <string_view>
#include <system_error>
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
constexpr int kWallClass = 0;
constexpr int kWall2Class = 14;

// Weapon classes and the bullet class they must fire.
struct BulletPairing {
  int weaponClass;
  int bulletClass;
  const char* what;
};
constexpr BulletPairing kBulletPairings[] = {
    {20, 13, "a saw ring"}, {22, 21, "a chain lightning link"}, {9, 8, "a pigeon dive"}, {10, 8, "a pigeon dive"}};

template <class Fun>
bool slotFilled(const std::vector<Fun>& table, int classId) {
  return classId >= 0 && classId < static_cast<int>(table.size()) && table[static_cast<size_t>(classId)];
}
// An empty view name counts as loaded; any other names a file below the asset tree ("Assets/"
// standing for its root).
bool viewShips(const std::filesystem::path& assets, std::string_view prefab) {
  if (prefab.empty()) return true;
  constexpr std::string_view kAssets = "Assets/";
  if (prefab.substr(0, kAssets.size()) == kAssets) prefab.remove_prefix(kAssets.size());
  std::error_code ec;
  return std::filesystem::is_regular_file(assets / std::filesystem::path(std::string(prefab)), ec);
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
  GameManager::initBulletCreater();
  const auto& monsters = GameManager::monCreateFuns;
  const auto& towers = GameManager::towerCreateFuns;
  // Until the tower classes are wired, building rows cannot be judged.
  const bool towersWired = std::any_of(towers.begin(), towers.end(), [](const auto& f) { return static_cast<bool>(f); });

  // The walls a map names are made by the wall creator (class 0 or 14), not the tower table.
  std::set<std::string> walls;
  for (const auto& [mapId, map] : db::get_map_db_map())
    if (!map->wallId.empty()) walls.insert(map->wallId);
  for (const auto& [id, row] : db::get_role_db_map()) {
    if (row->type == kHero || row->type == kObject) continue;
    const int classId = row->classId;
    const auto where = name + ": role_db [" + id + "] classId " + std::to_string(classId);
    // Monster class ids beyond the table are read as class 0 by the battle; a building class
    // beyond it builds nothing.
    if (row->type == kEnemy && classId < GameManager::kMonsterSlots && !slotFilled(monsters, classId))
      faults.push_back(where + ": no monster class in that slot");
    if (row->type != kBuilding) continue;
    if (walls.count(id)) {
      if (classId != kWallClass && classId != kWall2Class) faults.push_back(where + ": not a wall class (0 or 14)");
    } else if (towersWired && !slotFilled(towers, classId)) {
      faults.push_back(where + ": no tower class in that slot");
    }
  }

  // Bullet kinds: a class id off the table (an empty slot, negative, 30 or more) is read as a
  // plain bullet with an error line.
  for (const auto& [id, row] : db::get_bullet_db_map()) {
    if (!slotFilled(GameManager::bltCreateFuns, row->classId))
      faults.push_back(name + ": bullet_db [" + id + "] classId " + std::to_string(row->classId) +
                       ": no bullet class in that slot");
    if (!viewShips(assets, row->prefab))
      faults.push_back(name + ": bullet_db [" + id + "] prefab " + row->prefab + ": the view does not ship");
  }
  // A weapon without a bullet id makes no bullets (the trap triggers); one naming a missing row
  // would fire nothing. The weapon kinds that work their bullets' own fields need that kind.
  for (const auto& [id, row] : db::get_weapon_db_map()) {
    auto bullet = row->bulletId.empty() ? nullptr : db::get_bullet_db_map().get(row->bulletId);
    if (!row->bulletId.empty() && !bullet)
      faults.push_back(name + ": weapon_db [" + id + "] bulletId " + row->bulletId + ": no bullet_db row");
    for (const BulletPairing& p : kBulletPairings)
      if (bullet && row->classId == p.weaponClass && bullet->classId != p.bulletClass)
        faults.push_back(name + ": weapon_db [" + id + "] classId " + std::to_string(p.weaponClass) + ": bullet [" +
                         row->bulletId + "] is not " + p.what);
    if (!viewShips(assets, row->prefab))
      faults.push_back(name + ": weapon_db [" + id + "] prefab " + row->prefab + ": the view does not ship");
  }
}
