// Shared pieces of the building tests: a started battle on the runner's configuration (waves
// held) with building rows and test views of its own, buildings made through the tower factory,
// and monsters touching them through their colliders' relays.
#pragma once

#include <memory>
#include <string>

#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntityTower.h"
#include "battle/entity/EntityWall.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/data/db.h"
#include "platform/tween/TransformTweens.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/res/ResLoader.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contacts.h"
#include "progression/maps/mgrRole.h"
#include "tests/battle/actors/MonsterFixture.h"

namespace building_test {

inline constexpr const char* kView = "Assets/Test/building.prefab";
inline constexpr const char* kPlainView = "Assets/Test/building_plain.prefab";
inline constexpr const char* kWall2View = "Assets/Test/wall2.prefab";

// A building: a static box on "Tower", the animator with the looks, the HP bar (a sliced sprite
// 2 x 0.2 under a holder), the shadow, the level-up sign and a tap box on "Shop".
inline const char* kBuildingView = R"({"name": "building", "layer": "Tower", "components": [
    {"type": "Rigidbody2D", "bodyType": "Static"}, {"type": "BoxCollider2D", "size": [1, 1]}],
  "children": [
    {"name": "view", "components": [{"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer", "fps": 8,
      "anims": [{"name": "normal", "sprites": []}, {"name": "damaged", "sprites": []},
                {"name": "dead", "sprites": []}, {"name": "level1", "sprites": []}, {"name": "atk", "sprites": []}]}]},
    {"name": "hpBarRoot", "transform": {"position": [0, 0.6, 0]},
     "children": [{"name": "bar", "components": [{"type": "SpriteRenderer", "drawMode": "Sliced", "size": [2, 0.2]}]}]},
    {"name": "shadow"},
    {"name": "lvup", "transform": {"position": [0, 1, 0]}},
    {"name": "tap", "layer": "Shop", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]}]}]})";

// The same without the looks' "atk", the bar, the sign and the finger.
inline const char* kPlainBuildingView = R"({"name": "plain", "layer": "Tower", "components": [
    {"type": "Rigidbody2D", "bodyType": "Static"}, {"type": "BoxCollider2D", "size": [1, 1]}],
  "children": [
    {"name": "view", "components": [{"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer", "fps": 8,
      "anims": [{"name": "normal", "sprites": []}, {"name": "level1", "sprites": []}]}]}]})";

// The second wall: the building's parts, a finger and the air area.
inline const char* kWall2ViewTree = R"({"name": "wall2", "layer": "Tower", "components": [
    {"type": "Rigidbody2D", "bodyType": "Static"}, {"type": "BoxCollider2D", "size": [1, 1]}],
  "children": [
    {"name": "view", "components": [{"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer", "fps": 8,
      "anims": [{"name": "normal", "sprites": []}]}]},
    {"name": "finger"},
    {"name": "o2Area", "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 2}]}]})";

class BuildingTest : public monster_test::MonsterTest {
 protected:
  // Buildings: "b1" (class 5, two levels: hp 100 / 200, costExp 10 / 20, fixCost 5 / 7, radius
  // 1 / 2, the second level's skill "2001"), "bn" (class 5, no levels, role hp 50), "bz" (no
  // levels, hp 0), "bp" (class 5, the plain view, one level), the build spot "921" (class 1),
  // the centre tower "931", the walls "w1" (class 0) and "w2" (class 14, air 2 per second), the
  // custom tower "c1" (class 15), the cores "core" and "core2" (class 16, hp 3), vehicle bases
  // "pb" (10) and "vb" (13), a plane "pl" (class 5, gid 2); "k<c>" of every class 0..64; then `edit`.
  void startBuildings(const std::function<void(platform::Json&)>& edit = nullptr) {
    start([&](platform::Json& d) {
      auto& roles = d["role_db"];
      auto building = [&](const std::string& id, int classId, int hp, const std::string& prefab) {
        platform::Json row = roles["1001"];
        row["id"] = id;
        row["type"] = 2;
        row["classId"] = classId;
        row["hp"] = hp;
        row["prefab"] = prefab;
        row["deadEffect"] = "";
        row["skillId"] = "";
        roles[id] = row;
      };
      auto levels = [&](const std::string& id, std::vector<platform::Json> rows) {
        platform::Json list = platform::Json::array();
        for (size_t i = 0; i < rows.size(); ++i) {
          platform::Json r = {{"id", id}, {"idx", i}, {"hp", 100}, {"costExp", 10}, {"costItem1", platform::Json::array()},
                              {"costItem2", platform::Json::array()}, {"skillId", ""}, {"radius", 1}, {"param", 0},
                              {"shopPrice", 0}, {"shopSkillCount", 0}, {"shopExp", 0}, {"fixCost", 5},
                              {"normalAnim", "normal"}, {"damagedAnim", "damaged"}, {"deadAnim", "dead"}};
          for (auto& [k, v] : rows[i].items()) r[k] = v;
          list.push_back(r);
        }
        d["building_up_db"][id] = list;
      };
      building("b1", 5, 1, kView);
      levels("b1", {{}, {{"hp", 200}, {"costExp", 20}, {"fixCost", 7}, {"radius", 2}, {"skillId", "2001"}}});
      building("bn", 5, 50, kView);
      building("bz", 5, 0, kView);
      building("bp", 5, 1, kPlainView);
      levels("bp", {{}});
      building("921", 1, 10, kView);
      building("931", 5, 10, kView);
      building("w1", 0, 1, kView);
      levels("w1", {{{"hp", 300}}});
      building("w2", 14, 1, kWall2View);
      levels("w2", {{{"hp", 300}, {"param", 2}}});
      building("c1", 15, 1, kView);
      levels("c1", {{}});
      building("core", 16, 1, kView);
      levels("core", {{{"hp", 3}}});
      building("core2", 16, 1, kView);
      levels("core2", {{{"hp", 3}}});
      building("pb", 10, 10, kView);
      building("vb", 13, 10, kView);
      building("pl", 5, 10, kView);
      roles["pl"]["gid"] = 2;
      levels("pl", {{}});
      // Owned upgrades of the wall's HP (17) and the towers' attack (18), each 0.5 a level.
      for (int type : {17, 18}) {
        const std::string up = "u" + std::to_string(type);
        d["up_db"][up] = platform::Json::array({{{"id", up}, {"idx", 0}, {"type", type}, {"value", 0.5}, {"tfValue", 0},
                                                 {"price", 1}, {"sapphire", 0}, {"statistics", 0}, {"icon", ""}}});
      }
      for (int c = 0; c <= 64; ++c) building("k" + std::to_string(c), c, 10, "");
      if (edit) edit(d);
    });
    // The centre tower is a role the player has not unlocked yet.
    mgrRole::roleLockState["931"] = true;
    cachePrefab(kView, kBuildingView);
    cachePrefab(kPlainView, kPlainBuildingView);
    cachePrefab(kWall2View, kWall2ViewTree);
  }

  static void cachePrefab(const std::string& path, const std::string& tree) {
    ResObject entry;
    entry.obj = std::make_shared<platform::PrefabAsset>("prefab", path, platform::codec::parseJson(tree));
    entry.referencedCount = 1;
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(path, "")] = entry;
  }

  template <class T = EntityTower>
  std::shared_ptr<T> build(const std::string& id, platform::Vector2 at = {}) {
    auto t = std::dynamic_pointer_cast<T>(gm->createTower(id));
    if (t) t->setBornPosition(at);
    return t;
  }

  // A monster of "1001" standing at `at` (moves nothing: its mover is held).
  std::shared_ptr<Monster> enemy(platform::Vector2 at = {5, 5}) {
    auto m = standing(at);
    return m;
  }

  // `role` starts touching `b` through the building's collision relay.
  static void touch(EntityBuilding& b, EntityRole& role) {
    platform::physics::Collision2D c;
    c.collider = role.collider2d.get();
    b.onCollisionEnter(c);
  }

  static std::string anim(EntityBase& e) {
    auto* p = e.animPlayer.get();
    return p ? p->currentAnimName : "";
  }
};

}  // namespace building_test
