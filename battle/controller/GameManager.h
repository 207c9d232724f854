// The battle controller: one instance while a battle runs, a component on the scene object
// "GameManager" that it makes itself (create / destroy). It owns the map, the hero, the entity
// lists and the per-battle bookkeeping and runs the battle loop. Beside the instance, the class
// keeps the battle state in statics that the whole game reads: the lobby's choices, the mode
// flags, the pause bits, game time, experience, gems, totals, revives, the monster count and cap,
// the player's four switches and the creator tables.
//
// Sections (GameManager*.cpp):
//   GameManager.cpp         statics, mapId, switches, creator tables, create/destroy, the
//                           creation step, startGame, createRole and the teardown
//   GameManagerLoop.cpp     the per-frame step, monster cap, kills, pause/resume, gameOver
//   GameManagerEntities.cpp the entity lists, factories (bullets, weapons)
//   GameManagerMonsters.cpp the monster factory, target queries, mass monster actions, loot roll
//   GameManagerBuildings.cpp the tower factory, building registry and the map's objects
//   GameManagerSpawn.cpp    the spawners, the clear time and the end of spawning
//   GameManagerPhases.cpp   the wave-phase hooks, the tower-defence wall, shop and taps, the path
//                           markers and the quest monster
//   GameManagerItems.cpp    experience, battle items, drops and potions
//   GameManagerPreload.cpp  the battle's asset preload
//   GameManagerEffects.cpp  camera shake, screen photo and sky box
//
// What the controller asks of the combat content, the battle screens and the channel goes through
// BattleSeams (battle/controller/BattleSeams.h).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battle/actors/MonsterCreater.h"
#include "framework/core/ForeachContainer.h"
#include "framework/core/IEventListener.h"
#include "framework/core/PoolManager.h"
#include "framework/data/MapTables.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class EntityBullet;
class EntityBulletLine;
class EntityShooter;
class EntityRole;
class EntityWeapon;
class EntityTower;
class EntityBuilding;
class EntityDropItem;
class EntityWater;
enum class EntityDropType : int;
class Monster;
class MonsterCreaterDayNight;
class MonsterCreaterWave;
enum class MonsterCreateFrom : int;
class Hero;
class GameMap;
class CameraController;
class EntityBase;
class WayPoint;
class TaskManager;
struct DataBullet;
namespace db_d {
struct role_db;
struct building_up_db;
struct map_drop_item_db;
}
namespace SkillStruct {
struct sSkill;
}
namespace platform {
class Transform;
class GameObject;
class Texture2D;
namespace render {
class Camera;
class TextMesh;
}  // namespace render
namespace physics {
class Collider2D;
}
}  // namespace platform

class GameManager : public platform::Component, public IEventListener {
 public:
  // Each takes the entity id (its pool key) and gives the entity.
  using BulletCreaterFun = std::function<std::shared_ptr<EntityBullet>(const std::string& id)>;
  using MonsterCreaterFun = std::function<std::shared_ptr<Monster>(const std::string& id)>;
  using WeaponCreaterFun = std::function<std::shared_ptr<EntityWeapon>(const std::string& id)>;
  using TowerCreaterFun = std::function<std::shared_ptr<EntityTower>(const std::string& id)>;

  static constexpr int kBulletSlots = 30;
  static constexpr int kMonsterSlots = 64;
  static constexpr int kWeaponSlots = 24;
  static constexpr int kTowerSlots = 64;

  static constexpr const char* kObjectName = "GameManager";
  static constexpr const char* kRigName = "MainCamera";
  static constexpr const char* kCameraName = "Camera";

  static constexpr const char* kEffectKey = "game_effect";
  static constexpr const char* kJoyStickKey = "joystick";
  static constexpr const char* kDamageNumberKey = "damagenumber";
  static constexpr const char* kFirstGameKey = "firstgame";

  // Views the battle places itself (preloaded with the battle).
  static constexpr const char* kShopPrefab = "Assets/Game/res/prefab/map/Shop.prefab";
  static constexpr const char* kSunEffectPrefab = "Assets/Artist/Effect/Prefab/fx_rayshine01.prefab";
  static constexpr const char* kPortalPrefab = "Assets/Game/res/prefab/Cavern/portal.prefab";

  // ---- class-wide battle state (see the table of each field's writers in the game's docs) ----
  static inline GameManager* Inst = nullptr;
  // The running battle's hero; null without a battle or before its hero is made.
  static Hero* battleHero() { return Inst ? Inst->hero.get() : nullptr; }
  static inline std::string heroId;
  // Climbing-tower start weapon; empty: none. Cleared by the teardown.
  static inline std::string weaponId;
  static inline std::shared_ptr<db_d::map_db> mapDb;
  static inline bool isSuper = false;
  static inline float coinAdd = 1;
  static inline float moveSpeedAdd = 1;
  static inline float monHpAdd = 1;
  static inline float deltaTime = 0;
  static inline float gameTime = 0;
  static inline float leftAutoPickTime = 0;
  static inline int pauseFlag = 0;
  static inline bool isStart = false;
  static inline bool isTaFangMode = false;
  static inline bool isDeadMode = false;
  static inline bool isPaTaMode = false;
  static inline bool isTaFangStart = false;
  // Every weapon given to the hero or a building this battle (the result screen lists them).
  static inline std::vector<std::shared_ptr<EntityWeapon>> allWeapon;
  static inline int lastExpLevel = 1;
  static inline int curExpLevel = 1;
  static inline int maxRevieveCount = 2;
  static inline int adRevieveCount = 2;
  static inline float curDiamond = 0;
  static inline float perSecDiamond = 0;
  static inline float curMaxDiamond = 4;
  static inline float curExp = 0;
  // -1 past the end of the experience table: no more level-ups.
  static inline float maxExp = 0;
  static inline int killCount = 0;
  static inline int totalCoin = 0;
  static inline int totalTuPoShi = 0;
  static inline int totalDropItemCount = 0;
  static inline float savedExp = 0;
  static inline int totalMonsterCount = 0;
  static inline float max_random_mon_count = 300;
  static inline float cur_max_random_mon_count = 300;
  static inline float chuan_ci_damage_rate_when_float = 1;
  // Indexed by bullet_db.classId, role_db.classId, weapon_db.classId and role_db.classId.
  static inline std::vector<BulletCreaterFun> bltCreateFuns;
  static inline std::vector<MonsterCreaterFun> monCreateFuns;
  static inline std::vector<WeaponCreaterFun> weaponCreateFuns;
  static inline std::vector<TowerCreaterFun> towerCreateFuns;
  static inline bool bItemDirty = false;
  static inline int skyBoxIndex = 0;
  // Seconds to skip on the next running frame (developer tools only).
  static inline float debugMoreTime = 0;

  // ---- properties over the statics ----
  static const std::string& mapId() { return mapId_; }
  // Also sets mapDb and the three mode flags; an id without a map_db row clears all three.
  static void setMapId(const std::string& id);
  static bool isPause() { return pauseFlag != 0; }
  static bool isAutoPickup() { return leftAutoPickTime > 0; }
  // The player's switches; a missing key reads as on. The setters store "1" or "0".
  static bool bEffect() { return bEffect_; }
  static bool bJoyStick() { return bJoyStick_; }
  static bool bDamageNumber() { return bDamageNumber_; }
  static bool isFirstGame() { return isFirstGame_; }
  static void setBEffect(bool value);
  static void setBJoyStick(bool value);
  static void setBDamageNumber(bool value);
  static void setIsFirstGame(bool value);
  // The tower-defence gift (goods "3") was bought.
  static bool hasTaFangGift();
  // A map is set and gameTime has reached its supMin minutes.
  static bool canRandomSuperWeapon();

  // ---- life cycle ----
  // Ignored while a controller exists; otherwise makes the scene object and runs the creation step.
  static void create();
  // Ignored without a controller; otherwise destroys its object at once, which runs the teardown.
  static void destroy();
  // Once at start-up: the four switches from the save record, then the four creator tables.
  static void initSetting();
  static void initBulletCreater();
  static void initMonsterCreater();
  static void initTowerCreater();
  static void initWeaponCreater();
  // A factory for a class id; a slot outside the table is refused with an error. Registering
  // after initSetting also fills the built table.
  static void registerBulletCreator(int classId, BulletCreaterFun fun);
  static void registerMonsterCreator(int classId, MonsterCreaterFun fun);
  static void registerWeaponCreator(int classId, WeaponCreaterFun fun);
  static void registerTowerCreator(int classId, TowerCreaterFun fun);
  // The breakable loot object's class (taken from pool "monster" under the map's fireId). Unset:
  // the loot roll makes nothing.
  static void registerFireCreator(MonsterCreaterFun fun);

  // Called once by the battle screen when it has loaded: map, hero, map objects, physics on.
  virtual void startGame();
  // Makes the hero (and, in climbing-tower mode, restores the saved run onto it).
  void createRole(const std::string& id);
  // Adds every view asset and sprite the battle will need to the loading task.
  virtual void onAddPreLoadRes(TaskManager& task);
  // A weapon's view, its bullet chain and its skill's weapons; nothing for an id without a row.
  void preloadWeapon(const std::string& wpId, TaskManager& task);

  // ---- pause and battle end ----
  static void pause(int flag);
  static void resume(int flag);
  // Records the outcome and opens the revive or the game-over screen. A battle ends once: after
  // the game-over screen opened, later calls (win or lose) do nothing.
  virtual void gameOver(bool suc);
  // Opens this battle's one game-over screen; false (and a log line) when it already has one.
  bool openGameOverOnce(bool suc);
  // A monster died or burnt out: kill accounting, and a bGameOver row ends the battle in success.
  void killOneMonster(const db_d::role_db& monsterDb, int from);
  // Parts of the per-frame step: the kill commit every 2 s (the first in the first running
  // frame), the monster cap from the measured frame rate, the automatic pick-up's clock.
  void updateStatis(float dt);
  void updateMonCountByFps();
  void updateAutoPickTime(float dt);
  // Loop step 5: every spawner's clocks advance by `seconds` with the due monsters dropped;
  // gameTime jumps; debugMoreTime goes back to 0.
  void skipTime(float seconds);

  // ---- entities (GameManagerEntities.cpp) ----
  // A bullet of the row's class, placed in the bullet list. A class id without a creator (out of
  // the table, negative or an empty slot) logs "未知子弹class Id<id>" and gives a plain bullet.
  std::shared_ptr<EntityBullet> createBullet(const std::string& bulletId, EntityShooter& shooter,
                                             const DataBullet& data, EntityRole* attacker, int mode);
  // A line bullet from pool "bulletlink", placed in the bullet list (no upgrade flag, no scale).
  std::shared_ptr<EntityBulletLine> createBulletLink(const std::string& bulletId, EntityShooter& shooter,
                                                     const DataBullet& data, EntityRole* attacker, int mode);
  // The bullet creator of class T: T from pool "bullet" under the bullet id.
  template <class T>
  static BulletCreaterFun createCreator();
  // The same for monsters (pool "monster"), weapons ("weapon") and towers ("monster").
  template <class T>
  static MonsterCreaterFun createMonsterCreator();
  template <class T>
  static WeaponCreaterFun createWeaponCreator();
  template <class T>
  static TowerCreaterFun createTowerCreator();
  // The weapon factory of the class id (entry 0 outside the table); null when the entry is empty.
  static std::shared_ptr<EntityWeapon> createWeapon(int classId, const std::string& id);
  // The day/night spawner's day index; 0 on a map without one.
  static int dayIndex();
  // The wave spawner's wave index; -1 without a wave spawner.
  int waveIndex() const;
  // Up to `count` live, findable ordinary monsters within `radius` of `center`, nearest first
  // (bFron) or farthest first, skipping `except`. Monsters 10.24 or more away are never found,
  // and of two monsters in one 0.01-wide band only one is.
  void findNearestMonster(platform::Vector2 center, float radius, int count, std::vector<EntityRole*>& outList,
                          const std::unordered_set<EntityRole*>* except = nullptr, bool bFron = true);

  // ---- monsters (GameManagerMonsters.cpp) ----
  // A monster of its row's class from the pool, counted in totalMonsterCount; in no list yet.
  std::shared_ptr<Monster> newMonster(const std::string& monsterId);
  // The spawners' creation callback: one monster of the order, placed by its move type, moving,
  // in the monster list.
  void createMonster(const MonsterCreater::CreateItem& item, MonsterCreateFrom from);
  // The owner-bound waves' creation callback: a follower at startPos or the named point.
  void createWaveMonster(const MonsterCreater::CreateItem& item, MonsterCreateFrom from);
  // Starts an owner-bound wave around `owner`, driven by the loop until it stops.
  void addMonsterWave(const std::string& waveId, Monster& owner);
  // A standing Wave monster in the monster list (a boss summoning another).
  std::shared_ptr<Monster> createBoss(const std::string& monsterId);
  // The hero's position offset by (pos[0], pos[1]); false unless pos holds two numbers.
  bool calcPosRelativeHero(const std::vector<float>& pos, platform::Vector2& position) const;
  // The wave spawner's spawn point; the screen centre without a wave spawner.
  platform::Vector2 getRandomCreataPoint() const;
  // The first form around (center.x, center.y), nearest first, skipping one role (may be null).
  void findNearestMonster(platform::Vector3 center, float radius, int count, std::vector<EntityRole*>& outList,
                          EntityRole* except);
  // One live, findable ordinary monster on screen, from a random start in the list; null: none.
  Monster* findRndOneMonsterInMap(const std::unordered_set<EntityRole*>* except = nullptr);
  void shuffleMonster();
  // Every ordinary monster taken off at once, without a kill.
  void removeAllMonster();
  // Every ordinary killable (bKill) monster on screen dies, with its kill.
  void killAllVisibleMonster();
  // Every ordinary killable monster dies, with its kill.
  void killAllMonster();
  // The breakable loot roll, once a second of battle time.
  void updateDropItem(float dt);

  // ---- spawners and the end of spawning (GameManagerSpawn.cpp) ----
  // startGame step 2: the wave spawner, and on a map with days the day/night spawner, both
  // updated once with 0 before the hero exists.
  void createMonsterCreater();
  // The wave table is spent: every spawner stops, the hero's body leaves physics; the climbing
  // tower wins 5 s later, every other mode only loses its ordinary monsters.
  void onFreeTimeOver();
  // The last day is over: every spawner stops, the battle interface hides, the monsters go, and
  // the finish animation (or the win) follows.
  void onDayNightOver();
  // The map's finish animation on its first win, else the win at once.
  void tryShowFinishAnim();
  // Loop step 11: the one-time clear at the map's clearMonMin.
  void updateClearTime();

  // ---- wave phases, the tower-defence wall, shop and taps, path markers, the quest monster
  //      (GameManagerPhases.cpp) ----
  // The wave spawner tells a free time's start (true) and end (false); ignored before isStart.
  void onFreeTime(bool isFreeTime);
  // The day/night spawner tells a day's (true) or a night's (false) start; only a day of a
  // started tower-defence battle does anything.
  void onDayTime(bool isDay);
  // The wave spawner is between waves; false without one.
  bool isFreeTime() const;
  // The climbing tower's portal at the world origin.
  void openDoor();
  // The map and camera size of the level_tower_db row of the current wave, when there is one.
  void updateMapRes();
  // One marker per point, shown 0.1 s after the one before; spare markers are reused.
  void showPath(const std::vector<platform::Vector3>& points);
  // The shown markers hide and become spare.
  void clearPathPoint();
  // Every marker, shown or spare, is destroyed (the teardown).
  void destoryPathPoint();
  // Loop step 14: in tower defence, whether the press of this frame began on a building or the
  // shop (a tap counts only then).
  void updateClickBuildBefore();
  // The end of a tap on the battle area: a click on a building or the shop, or a tip; true when
  // the tap hit something.
  bool updateClickBuilding();
  // A dead building opens its repair, a living tower or wall its own screen; the first click of
  // the player's first game also ends the wall's tap hint for good.
  void onClickBuilding(EntityBase& entity);
  // Loop step 16: the pending quest monster's warning 5 s before it comes, then the monster.
  void updateQuestMonster(float dt);
  // The tower-defence wall of role `id` (class 14: the second kind) at (0, 2), and the shop view.
  // A second wall only warns; an empty id does nothing.
  void createWall(const std::string& id);

  // ---- experience, battle items, drops and potions (GameManagerItems.cpp) ----
  // Experience gained; a level-up follows where the mode levels (not in tower defence with a
  // wall; the role shop in tower defence without one until the hero changed role).
  void addExp(float exp);
  // One level when the threshold is met and the level-up screen is closed.
  void tryLevelUp();
  static bool enoughExp(int value);
  // False (with the tip "21") when not enough.
  static bool costExp(int value);
  // Battle-local items: a count of 0 or less adds nothing and costs nothing.
  void addItem(const std::string& itemId, int count);
  bool costItem(const std::string& itemId, int count);
  int getItemCount(const std::string& itemId) const;
  bool enoughItem(const std::string& itemId, int count) const { return getItemCount(itemId) >= count; }
  // The upgrade and repair costs of tower-defence buildings.
  bool enoughLvup(const db_d::building_up_db& data, bool bTip);
  bool costLvup(const db_d::building_up_db* data);
  // Loop step 13: item and experience changes announced at most five times a second.
  void updateItemChange(float dt);
  // Sapphires earned: added to totalTuPoShi and, above 0, to the inventory (item "15").
  void setTuposhi(int count);
  // A drop item of the type in the drop-item list; none for experience while more than 600
  // drops lie on the map, and for a type past 9. The caller sets count and position.
  std::shared_ptr<EntityDropItem> createItem(EntityDropType type, float expCount, const std::string& param = "");
  // The map's item rings refilled to their counts.
  void refreshMapDropItem();
  void _refreshDropItemCount(int dataIdx, int circleIdx, const db_d::map_drop_item_db& row, const std::vector<float>& range,
                             int count);
  // The sector of the ring with the fewest items, from a random start.
  int findLeastAreaIdx(int dataIdx, int circleIdx);
  // Every experience drop flies to the hero / every one on screen goes without reward / flies.
  void pickupAllItem();
  void clearAllVisibleExp();
  void getAllVisibleExp();
  // The drop-item list's removal: the live count, and a ring item's cell, go down by one.
  void onDropItemRemoved(EntityDropItem& item);
  // A potion: the same kind again restarts it; "6" heals at once.
  void addWater(const std::string& waterId);
  // Loop step 12.
  void updateWater(float dt);

  // ---- buildings (GameManagerBuildings.cpp) ----
  // A building of the row's tower class in the building list; null without a row. Any class but
  // 1 and 9 starts the defence.
  std::shared_ptr<EntityTower> createTower(const std::string& id);
  // The build button: a tower on the free cell under the hero; false when the cell is refused.
  bool createTowerUnderHero(const std::string& id);
  // A building placed in the map's view, bound to that view; null without a row.
  std::shared_ptr<EntityTower> createTowerFromPrefab(const std::string& id, platform::GameObject* view);
  // Out of the building list, disposed.
  void removeTower(EntityBuilding& building);
  // The first building of the group (2 plane, 3 boat); null: none.
  std::shared_ptr<EntityBuilding> getPlane() const;
  std::shared_ptr<EntityBuilding> getBoat() const;
  // Tower defence only: dead buildings revived, living ones healed, to full.
  void refullAllTower();
  // [role id, x, y]: a building, or a skill drop of the role's view; other lengths are ignored.
  void createMapItem(const std::vector<std::string>& data);

  // ---- presentation (GameManagerEffects.cpp) ----
  // Shakes the world camera from its rest position.
  void shake(float time, float str, int count);
  // After the frame is drawn: captures the screen, flashes, and hands the picture to `callback`.
  void takePhoto(std::function<void(std::shared_ptr<platform::Texture2D>)> callback);
  // The next sky box, always another than the current one.
  static void randomSkyBox();
  // "Assets/Artist/model/skybox/skybox0{n}.mat" for the current choice.
  static std::string skyBoxRes();
  // Loads the current sky box and sets the fog colour; nothing in the battle calls it.
  void initSkyBoy();

  bool isListenerValid() override { return alive(); }

  static void resetForTests();

  // ---- instance members ----
  bool isSuccess = false;
  bool isDisposed = false;
  // The game-over screen has opened: the battle has ended. The revive screen does not set it.
  bool battleEnded = false;
  platform::Ptr<platform::GameObject> gameCameraGo;
  platform::Ptr<platform::Transform> gameCameraTran;
  platform::Ptr<CameraController> cameraCtrl;
  std::shared_ptr<Hero> hero;
  std::unique_ptr<GameMap> map;
  // The wave spawner; none before startGame.
  std::unique_ptr<MonsterCreater> monCreater;
  // Only on a map with a day/night table.
  std::unique_ptr<MonsterCreaterDayNight> monCreaterDayNight;
  std::vector<std::unique_ptr<MonsterCreaterWave>> monWaveList;
  // The one wall of a tower-defence battle.
  std::shared_ptr<EntityBuilding> wall;
  // The tower-defence shop view and its text; the day-start effect. Destroyed by the teardown.
  platform::Ptr<platform::GameObject> shop;
  platform::Ptr<platform::render::TextMesh> shopUnlockText;
  platform::Ptr<platform::GameObject> sunEffect;
  // The dead mode's path markers: idle ones, and those shown now.
  std::vector<std::shared_ptr<WayPoint>> pointCache;
  std::vector<std::shared_ptr<WayPoint>> showPointCache;
  std::unique_ptr<ForeachContainer<std::shared_ptr<Monster>>> monsterList;
  std::unique_ptr<ForeachContainer<std::shared_ptr<EntityBullet>>> bulletList;
  std::unique_ptr<ForeachContainer<std::shared_ptr<EntityDropItem>>> dropItemList;
  std::vector<std::shared_ptr<EntityBuilding>> buildingList;
  std::vector<std::shared_ptr<EntityWater>> waterList;
  bool isCommitted = false;
  // Map drop row x ring x sector.
  std::array<std::array<std::array<int, 8>, 3>, 16> drop_item_count_record{};
  // Skill ids taken this battle that apply to towers; towers built later get them.
  std::vector<std::string> towerSkillRecord;
  // Monster role id -> kills not yet committed (entries stay at 0 once committed).
  std::unordered_map<std::string, int> monsterStatis;
  float leftUpdateStatisTime = 0;
  // Slots of the distance query; valid only during one query.
  std::array<Monster*, 1024> sortMonsterList{};
  std::unordered_set<EntityRole*> _tempSet;
  std::map<std::string, int> item_date;
  float leftUpdateExpTime = 0;
  float leftDropTime = 1;
  std::string fireId;
  float fireRate = 0.1f;
  bool isClearAll = false;
  float clearAllTime = 0;
  bool canClickBuilding = false;
  struct QuestMonster {
    float time = 0;
    std::string monsterId;
    bool bTip = false;
  };
  std::optional<QuestMonster> questMonster;

  GameManager();
  ~GameManager() override;

  void awake() override;
  void update(float dt) override;
  void onDestroy() override;

 private:
  // The creation step, its parts in order.
  void createLists();
  void resetBattleState();

  // startGame, its steps in order.
  void createMap();
  void createMapObject();
  void initPaTaData();

  void staticMonsterKillCount();

  // The battle's world camera (the rig's); null without one.
  platform::render::Camera* gameCamera() const;
  // The collider on the shop layers under the pointer; null: none.
  platform::physics::Collider2D* pointerHit() const;
  void showQuestStartTip();
  void refreshShopText();
  void showSunEffect();

  // The teardown, its steps in order.
  void commitGoal();
  void disposeEntities();
  void unloadBattleRes();
  void endStageStatistics();

  // The preload's parts.
  void preloadAllBuilding(TaskManager& task);
  void preloadMapItem(const std::vector<std::string>& data, TaskManager& task);
  void preloadRole(const db_d::role_db& row, TaskManager& task);
  void preloadAllMonster(TaskManager& task);
  void preloadQuestMonster(TaskManager& task);
  void preloadAllSkill(TaskManager& task);
  void preloadSkill(const std::string& skillId, TaskManager& task);
  void preloadSkillDef(const SkillStruct::sSkill& skill, TaskManager& task);
  void preloadBullet(const std::string& bulletId, TaskManager& task);
  void preloadWaveMon(const std::string& waveId, TaskManager& task);
  void preloadMonster(const std::string& monsterId, TaskManager& task);
  // Ids open on the preload's current chain of owner-bound waves, bullets and skills: a chain that
  // comes back to one of them stops there.
  std::vector<std::string> preloadWaveChain_;
  std::vector<std::string> preloadBulletChain_;
  std::vector<std::string> preloadSkillChain_;

  static inline MonsterCreaterFun fireCreateFun_;
  static inline std::string mapId_;
  static inline bool bEffect_ = false;
  static inline bool bJoyStick_ = false;
  static inline bool bDamageNumber_ = false;
  static inline bool isFirstGame_ = false;
};

template <class T>
GameManager::BulletCreaterFun GameManager::createCreator() {
  // One delegate per class, made on first use.
  static const BulletCreaterFun fun = [](const std::string& id) -> std::shared_ptr<EntityBullet> {
    return PoolManager::Inst().get<T>(PoolId::Bullet, id);
  };
  return fun;
}

template <class T>
GameManager::MonsterCreaterFun GameManager::createMonsterCreator() {
  static const MonsterCreaterFun fun = [](const std::string& id) -> std::shared_ptr<Monster> {
    return PoolManager::Inst().get<T>(PoolId::Monster, id);
  };
  return fun;
}

template <class T>
GameManager::WeaponCreaterFun GameManager::createWeaponCreator() {
  static const WeaponCreaterFun fun = [](const std::string& id) -> std::shared_ptr<EntityWeapon> {
    return PoolManager::Inst().get<T>(PoolId::Weapon, id);
  };
  return fun;
}

template <class T>
GameManager::TowerCreaterFun GameManager::createTowerCreator() {
  // Towers and traps share the monsters' pool.
  static const TowerCreaterFun fun = [](const std::string& id) -> std::shared_ptr<EntityTower> {
    return PoolManager::Inst().get<T>(PoolId::Monster, id);
  };
  return fun;
}
