// Shared pieces of the trap tests: the building fixture plus trap rows of every class, a trap view
// with a trigger area and the spring's looks, the two trap weapons and path-walking monsters.
#pragma once

#include <memory>
#include <string>

#include "battle/actors/MovePath.h"
#include "battle/world/AiPathForMon.h"
#include "combat/trap/TrapFloat.h"
#include "combat/trap/TrapKinds.h"
#include "combat/trap/TrapObs.h"
#include "framework/res/ResLoader.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/scene/GameObject.h"
#include "tests/battle/entity/BuildingFixture.h"

namespace trap_test {

inline constexpr const char* kTrapView = "Assets/Test/trap.prefab";
inline constexpr const char* kHoleView = "Assets/Test/hole.prefab";
inline constexpr const char* kPathView = "Assets/Game/role/mon_path.prefab";

// A trigger area on "Trap" and the spring's looks.
inline const char* kTrapViewTree = R"({"name": "trap", "layer": "Trap", "components": [
    {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]}],
  "children": [
    {"name": "view", "components": [{"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer", "fps": 8,
      "anims": [{"name": "normal", "sprites": []}, {"name": "dead", "sprites": []}, {"name": "idle", "sprites": []},
                {"name": "up", "sprites": []}, {"name": "down", "sprites": []}, {"name": "left", "sprites": []},
                {"name": "right", "sprites": []}]}]}]})";
// A hole as the map's view holds it: only a trigger area.
inline const char* kHoleViewTree = R"({"name": "hole", "layer": "Trap", "components": [
    {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]}]})";

class TrapTest : public building_test::BuildingTest {
 protected:
  // Plus: the spring "ts" (class 17, towerDir 1, atkDelta 1.5), the oil "oil" (18), the obstacle
  // "obs" (19, hp 100, the solid building view), the lifter "fl" (20), the hole "hole" (21), the
  // plain trap "tb" (22); the trap weapons every 3 s; monsters "g3" (repel and float group 3),
  // "gm1" (group -1) and the path walker "walker" (atk 7, atkDelta 1); a free grid graph of
  // 0.5-unit cells over (-10, -10) to (10, 10).
  void startTraps() {
    startBuildings([](platform::Json& d) {
      auto& roles = d["role_db"];
      auto trap = [&](const std::string& id, int classId, const std::string& prefab) {
        platform::Json row = roles["c1"];
        row["id"] = id;
        row["classId"] = classId;
        row["prefab"] = prefab;
        row["towerDir"] = 1;
        row["atkDelta"] = 1.5;
        roles[id] = row;
        platform::Json up = d["building_up_db"]["c1"];
        up[0]["id"] = id;
        up[0]["normalAnim"] = "normal";
        d["building_up_db"][id] = up;
      };
      trap("ts", 17, kTrapView);
      trap("oil", 18, kTrapView);
      trap("obs", 19, building_test::kView);
      d["building_up_db"]["obs"][0]["hp"] = 100;
      trap("fl", 20, kTrapView);
      trap("hole", 21, kHoleView);
      trap("tb", 22, building_test::kView);
      for (const char* w : {"tskill_12_0", "tskill_13_0"})
        d["weapon_db"][w] = {{"id", w}, {"classId", 23}, {"bulletId", ""}, {"shotDelta", 3}, {"active", true}};
      auto monster = [&](const std::string& id, platform::Json changes) {
        platform::Json row = roles["1001"];
        row["id"] = id;
        for (auto& [k, v] : changes.items()) row[k] = v;
        roles[id] = row;
      };
      monster("g3", {{"repelGroup", 3}, {"floatGroup", 3}});
      monster("gm1", {{"repelGroup", -1}, {"floatGroup", -1}});
      monster("walker", {{"classId", 6}, {"prefab", kPathView}, {"atk", 7}, {"atkDelta", 1}});
    });
    cachePrefab(kTrapView, kTrapViewTree);
    cachePrefab(kHoleView, kHoleViewTree);
    cache<platform::PrefabAsset>({kPathView});
    auto map = platform::GameObject::create("grid");
    grid = map->addComponent<platform::pathfinding::GridGraph>().get();
    grid->setShape(40, 40, 0.5f, {-10, -10});
    grid->ensureScanned();
  }

  // A path walker standing at `at` with the agent off and `path` as its path; `still`: its mover
  // no longer reports it moving.
  std::shared_ptr<Monster> walker(platform::Vector2 at, std::vector<platform::Vector3> path, bool still = true) {
    auto item = order(monster_test::MoveType::Origin, {at.x, at.y});
    item.monsterId = "walker";
    auto m = spawn(item);
    auto& mover = *std::dynamic_pointer_cast<MovePath>(m->mover);
    mover.stop();
    mover.aiPath->setPath(std::move(path));
    if (still) mover.isMoving = false;
    return m;
  }
  static AiPathForMon& agentOf(Monster& m) { return *std::dynamic_pointer_cast<MovePath>(m.mover)->aiPath; }

  // `role` steps on `trap` through the trap's trigger relay.
  static void stepOn(EntityBuilding& trap, EntityRole& role) { trap.onTriggerEnter(role.collider2d.get()); }
  static void stepOff(EntityBuilding& trap, EntityRole& role) { trap.onTriggerExit(role.collider2d.get()); }

  // The penalty of the cell around a world point.
  uint32_t penaltyAt(platform::Vector2 p) const {
    int x = 0, y = 0;
    grid->cellOf(p, x, y);
    auto* n = grid->node(x, y);
    return n ? n->penalty : 0;
  }

  platform::pathfinding::GridGraph* grid = nullptr;
};

}  // namespace trap_test
