// The spawners: the wave spawner (MonsterCreater) plays a level's wave table, the day/night
// spawner (MonsterCreaterDayNight.h) a level's days, an owner-bound wave (MonsterCreaterWave.h)
// one spawn table around its owner. All three keep pending spawn orders and hand each due order
// to the controller's monster factory, one monster per order per frame, under the monster cap.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/world/GameMap.h"
#include "framework/core/ForeachList.h"
#include "framework/core/SkillStruct.h"
#include "framework/data/MapTables.h"
#include "platform/core/Math.h"

namespace platform::render {
class Camera;
}
namespace platform::pathfinding {
struct Path;
}
enum class MonsterCreateFrom : int;
class Timer;

// The spawn orders and the per-frame pass the three spawners share.
class MonsterCreaterBase {
 public:
  // One spawn order (pooled in the shared Pool under "CreateItem").
  struct CreateItem {
    std::string monsterId;
    // Wave time at which the next monster is due.
    float createTime = 0;
    // Seconds between two monsters of this order.
    float deltaTime = 0;
    // The HUD points an arrow at each monster.
    bool bArrow = false;
    // Monsters still to spawn.
    int count = 0;
    SkillStruct::MonsterMoveType monsterType = SkillStruct::MonsterMoveType::None;
    // 0 or 2 numbers: offset from the hero (absolute for Origin).
    std::vector<float> startPos;
    // 2 numbers: destination offset from the hero (types that head for a point).
    std::vector<float> destPos;
    // Marching groups: the angle in radians and the spread radius.
    float data1 = 0;
    float data2 = 0;
    // A named point of the map, or empty.
    std::string data3;
  };
  using CreateFun = std::function<void(const CreateItem& item, MonsterCreateFrom from)>;
  static constexpr const char* kOrderPoolKey = "CreateItem";

  virtual ~MonsterCreaterBase();

  bool isStop = false;
  // Seconds of spawning time of the current wave, night or owner wave.
  float curWaveTime = 0;
  // A copy of the current spawn rows.
  std::vector<db_d::monster_wave_db> waveList;
  ForeachList<std::shared_ptr<CreateItem>> createList;
  CreateFun onCreate;
  // While set, due orders are dropped instead of spawned (the developer time skip).
  bool bSkipCreate = false;

  // Every order loses its point name and goes back to the pool; the list is emptied.
  virtual void clear();
  void stop();
  void dispose();

  // The rows of a monster_wave_db id, copied; none for an unknown id.
  static std::vector<db_d::monster_wave_db> copyWaveRows(const std::string& waveId);

 protected:
  explicit MonsterCreaterBase(MonsterCreateFrom from);
  // The pass callback: 0 keeps the order, 1 removes it, 2 stops the pass.
  ForeachFunResult onItemForeach(std::shared_ptr<CreateItem>& item);
  // A fresh order from the pool, appended to the list.
  CreateItem& addOrder();
  // The Follow order of a plain row's count, appended; none for a count of 0 or less.
  CreateItem* addCountOrder(db_d::monster_wave_db& row, const std::vector<float>& startPos);
  // One Follow order for a plain row (count > 0) starting at `startPos`, then one order per row
  // of a random group of the row. The orders made are appended.
  void addRowOrders(db_d::monster_wave_db& row, const std::vector<float>& startPos);
  // One order per row of a random group of `row` (none without groups).
  void addGroupOrders(db_d::monster_wave_db& row);

  MonsterCreateFrom from_;
};

// The wave spawner of a level: waves of level_db rows, each of monster_wave_db spawn rows; a wave
// ends by its kill target; free time between waves; stops after the last.
class MonsterCreater : public MonsterCreaterBase {
 public:
  using RandomPosGetrer = std::function<platform::Vector2()>;

  // Measures the screen with `camera` (may be null: a 1 x 1 screen) and starts the first wave
  // at once, without free time.
  MonsterCreater(platform::render::Camera* camera, const std::string& levelId);
  ~MonsterCreater() override;

  bool isDisposed = false;
  std::string levelId;
  int curWaveIdx = -1;
  int waveKillCount = 0;
  int waveFinishCount = 1;
  std::vector<db_d::level_db> waveInfoList;
  float leftNextWaveTime = 0;
  bool isFreeTime = true;
  platform::Vector3 min, max;
  // The map mode's spawn-point rule; unset: the screen centre.
  RandomPosGetrer posGetter;
  // Dead mode: named entry points used by the current wave.
  std::set<std::string> allPoints;

  void update(float dt);
  void nextWave(bool freeTime);
  void resetToWave(int idx);
  void resetList();
  void clear() override;
  // Also marks it disposed: a late result is ignored.
  void dispose();
  platform::Vector2 getRandomCreataPoint() const;
  // The previous wave's row; none before the second wave.
  const db_d::level_db* lastWaveDb() const;
  bool canSaveWave() const { return curWaveIdx > 0 && curWaveIdx % 5 == 0; }
  // Dead mode: an arrow at every entry point of the wave and the path from each to the core
  // building, shown by markers (made 0.1 s after the wave's orders).
  void showPathPoint();
  // The inner nodes of a path go to the markers; ignored once disposed.
  void onPathDelegate(const platform::pathfinding::Path& path);
  // Developer spawn of one follower of role `id` once its view has loaded.
  void debug_AddOne(const std::string& id);

  // The spawn-point rules of the map modes.
  platform::Vector2 getRandomCreataPoint_shenlin() const;
  platform::Vector2 getRandomCreataPoint_tushuguan() const;
  platform::Vector2 getRandomCreataPoint_tafang() const;
  platform::Vector2 getRandomCreataPoint_customTafang() const;
  // Where the ray from the screen centre along `dir` leaves the spawn rectangle; (0, 0) if never.
  static platform::Vector2 edgePoint(platform::Vector2 dir);
  // The point moved outward from the centre in 1-unit steps until the map's tile map holds no tile
  // under it (unchanged on a free cell or without a tile map).
  static platform::Vector2 offTiles(platform::Vector2 p);

 private:
  void choosePosGetter();
  void stopPathPreview();
  std::shared_ptr<Timer> pathTimer_;
};
