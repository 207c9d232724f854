// The controller's wave-phase hooks on the shipped tower-defence (201) and climbing-tower (100)
// maps: the shop, the taps on the wall and the shop, the wall's creation, free times, daybreak,
// the rooms of the climbing tower, and this week's quest monster.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/actors/MonsterCreaterWave.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityWall.h"
#include "battle/world/CameraController.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RoleTables.h"
#include "platform/codec/Format.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "progression/maps/mgrMap.h"
#include "progression/seams/ProgressionSeams.h"
#include "tests/support/ShippedBattle.h"
#include "tests/support/MessageLog.h"

namespace {

using platform::Json;
using testing_support::MessageLog;
using MoveType = SkillStruct::MonsterMoveType;

// Expected texts are looked up by id, so the tests do not depend on the wording or the language.
std::string lang(const char* id) { return mgrLanguage::get(id); }

class WavePhases : public testing_support::ShippedBattleTest {
 protected:
  // A new monster is added at the end of the list, so the last entry is the one just made. The
  // origin and the move type are parameters because the hooks choose their victims by them.
  std::shared_ptr<Monster> monster(const std::string& id, MonsterCreateFrom from, MoveType type) {
    MonsterCreater::CreateItem item;
    item.monsterId = id;
    item.monsterType = type;
    item.startPos = {3, 3};
    gm->createMonster(item, from);
    return gm->monsterList->getList().back();
  }
};

// ---- tower defence: the shop, the taps, the wall -------------------------------------------------

class TowerDefenceHooks : public WavePhases {
 protected:
  // Every screen a tap could open is replaced by a counter. The tests can then tell which one was
  // asked for, and how often, without any UI.
  void hooks() override {
    BattleSeams::screens.openUnlockNotice = [this] { ++unlockScreens; };
    BattleSeams::skills.alertSkillShopPanel = [this] { ++skillShops; };
    ProgressionSeams::screens.roleShop = [this] { ++roleShops; };
    BattleSeams::screens.openBuildingRepair = [this](EntityBuilding&) { ++repairs; };
  }
  // A tap that goes down over world point `from` and up over `to`; answers the battle's click.
  bool tap(platform::Vector2 from, platform::Vector2 to) {
    // The pointer works in screen coordinates, so world points go through the battle's camera. A
    // battle must have been started before this helper is used.
    auto* cam = gm->cameraCtrl->cam.get();
    auto screen = [cam](platform::Vector2 w) {
      auto s = cam->worldToScreenPoint({w.x, w.y, 0});
      return platform::Vector2{s.x, s.y};
    };
    // Press and release each get a frame, so the battle sees where the tap began as well as where
    // it ended.
    platform::input::Pointer::press(0, screen(from));
    runFrames(1);
    platform::input::Pointer::release(0, screen(to));
    runFrames(1);
    return gm->updateClickBuilding();
  }
  // Passing true makes the next wave begin with a free time, the only period in which taps on
  // buildings are accepted.
  void freeTime() {
    gm->monCreater->nextWave(true);
    ASSERT_TRUE(gm->isFreeTime());
  }
  int unlockScreens = 0, skillShops = 0, roleShops = 0, repairs = 0;
};

// These points match where map 201 puts its shop and wall, which the first test checks. The ground
// point is away from both.
constexpr platform::Vector2 kShopAt{6, 4};
constexpr platform::Vector2 kWallAt{0, 2};
constexpr platform::Vector2 kGround{-5, -3};

// The text shows the days left until the third day: 2 at the start, 1 at day index 1. At day index
// 2 the text is hidden and the unlock screen opens. The day after must not open it again.
TEST_F(TowerDefenceHooks, TheShopCountsDownTheDaysThenHidesAsTheUnlockScreenOpensOnce) {
  start("201");
  auto wall = std::dynamic_pointer_cast<EntityWall>(gm->wall);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->bornPosition(), (platform::Vector2{0, 2}));
  auto* shop = gm->shop.get();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->transform()->position(), (platform::Vector3{6, 4, 0}));
  auto* text = gm->shopUnlockText.get();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), platform::codec::formatText(lang("545"), 2));

  gm->monCreaterDayNight->nextWave();
  ASSERT_EQ(GameManager::dayIndex(), 1);
  EXPECT_EQ(text->text(), platform::codec::formatText(lang("545"), 1));
  EXPECT_TRUE(text->gameObject()->activeInHierarchy());
  EXPECT_EQ(unlockScreens, 0);

  gm->monCreaterDayNight->nextWave();
  EXPECT_FALSE(text->gameObject()->activeInHierarchy());
  EXPECT_EQ(unlockScreens, 1);
  gm->monCreaterDayNight->nextWave();
  EXPECT_EQ(unlockScreens, 1) << "only the third day unlocks";
}

TEST_F(TowerDefenceHooks, TapsOnTheShopAndOutsideFreeTime) {
  start("201");
  // The log is created after the start, so tips sent while the battle is set up are not counted.
  MessageLog tips{MSG::UI_SHOW_TIP};
  // Outside free time: the tip and nothing else.
  EXPECT_FALSE(tap(kShopAt, kShopAt));
  EXPECT_EQ(tips.texts(MSG::UI_SHOW_TIP), (std::vector<std::string>{lang("23")}));
  tips.clear();

  freeTime();
  // A tap on the locked shop still counts as a click and returns true, but it only shows a tip
  // naming day 3.
  EXPECT_TRUE(tap(kShopAt, kShopAt));
  EXPECT_EQ(tips.texts(MSG::UI_SHOW_TIP), (std::vector<std::string>{platform::codec::formatText(lang("24"), "3")}));
  EXPECT_EQ(skillShops + roleShops, 0);

  // A tap begun on the ground counts for nothing where it ends.
  tips.clear();
  // The place where the tap began decides too, so dragging from the ground onto the shop or the
  // wall is no click.
  EXPECT_FALSE(tap(kGround, kShopAt));
  EXPECT_FALSE(tap(kGround, kWallAt));
  EXPECT_TRUE(tips.entries.empty());

  // From the third day the shop opens: the role shop until the hero changed role.
  gm->monCreaterDayNight->nextWave();
  // Two steps from day index 0 reach index 2, which is the third day.
  gm->monCreaterDayNight->nextWave();
  EXPECT_TRUE(tap(kShopAt, kShopAt));
  EXPECT_EQ(roleShops, 1);
  gm->hero->changedRole = true;
  EXPECT_TRUE(tap(kShopAt, kShopAt));
  EXPECT_EQ(skillShops, 1);

  // While the shop or the build screen is opening a tap does nothing.
  BattleSeams::screens.shopOrBuildOpening = [] { return true; };
  EXPECT_FALSE(tap(kShopAt, kShopAt));
  // The total of 2 comes from the two earlier taps, one for each shop, so this tap added nothing.
  EXPECT_EQ(skillShops + roleShops, 2);
}

TEST_F(TowerDefenceHooks, TheFirstBuildingClickEndsTheFirstGameAndDestroysTheFinger) {
  // The last argument runs when the battle is prepared but not yet started. The flag has to be set
  // there, because the wall shows or hides its finger by it.
  start("201", nullptr, [] { GameManager::setIsFirstGame(true); });
  auto wall = std::dynamic_pointer_cast<EntityWall>(gm->wall);
  ASSERT_NE(wall, nullptr);
  // This copy of the handle outlives the wall's own. The wall drops its handle at the click, while
  // the copy stays valid until the object is really destroyed, so the two steps can be checked
  // apart.
  auto finger = wall->finger;
  ASSERT_TRUE(finger) << "the wall's view has its tap hint";
  EXPECT_TRUE(finger->activeSelf());
  freeTime();
  EXPECT_TRUE(tap(kWallAt, kWallAt));
  EXPECT_FALSE(GameManager::isFirstGame());
  // The change must also reach the record, or the next start would count as a first game again.
  EXPECT_EQ(FileRecord::getData(GameManager::kFirstGameKey), "0");
  EXPECT_FALSE(wall->finger);
  runFrames(1);
  EXPECT_FALSE(finger) << "destroyed at the end of the frame";

  // A dead building opens its repair instead.
  wall->isDead = true;
  EXPECT_TRUE(tap(kWallAt, kWallAt));
  EXPECT_EQ(repairs, 1);
}

TEST_F(TowerDefenceHooks, OutsideTheFirstGameTheFingerIsHiddenAndASecondWallOnlyWarns) {
  start("201", nullptr, [] { GameManager::setIsFirstGame(false); });
  auto wall = std::dynamic_pointer_cast<EntityWall>(gm->wall);
  // The finger exists even when it is not needed and is merely inactive, so a null handle here
  // would be an error.
  ASSERT_TRUE(wall && wall->finger);
  EXPECT_FALSE(wall->finger->activeSelf());

  const size_t buildings = gm->buildingList.size();
  // With a wall in place, the call must stop at the warning: nothing joins the building list and
  // the old wall remains the current one.
  gm->createWall("3301");
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "createWall: wall is exists."));
  EXPECT_EQ(gm->buildingList.size(), buildings);
  EXPECT_EQ(gm->wall, wall);
}

TEST_F(TowerDefenceHooks, AnUnknownWallClassIsLoggedAndBuildsThePlainWall) {
  // The second argument edits the table data before the battle uses it. Class 7 matches no known
  // wall, so the plain one is built and the battle still has a wall.
  start("201", [](Json& d) { d["role_db"]["3301"]["classId"] = 7; });
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "未知城墙类型:7"));
  ASSERT_NE(std::dynamic_pointer_cast<EntityWall>(gm->wall), nullptr);
  // The first cast could also succeed for a class derived from EntityWall, so this one rules out
  // EntityWall2.
  EXPECT_EQ(std::dynamic_pointer_cast<EntityWall2>(gm->wall), nullptr);
}

// ---- free time, daybreak, the climbing tower ------------------------------------------------------

class FreeTimeHooks : public WavePhases {};

// The other two monsters each differ from the walker in one property: one stands still, the other
// came with the night. Only a monster that is both from a wave and moving dies when the free time
// begins.
TEST_F(FreeTimeHooks, AFreeTimeKillsTheWaveWalkersButNotTheStandingOrTheNightOnes) {
  start("1");
  auto walker = monster("1001", MonsterCreateFrom::Wave, MoveType::Follow);
  auto standing = monster("1001", MonsterCreateFrom::Wave, MoveType::Origin);
  auto night = monster("1001", MonsterCreateFrom::Night, MoveType::Follow);
  gm->monCreater->nextWave(true);
  EXPECT_TRUE(walker->isDead);
  EXPECT_FALSE(standing->isDead);
  EXPECT_FALSE(night->isDead);
}

TEST_F(FreeTimeHooks, TheClimbingTowerOpensItsPortalSavesAtEveryFifthWaveAndAnnouncesTheNext) {
  start("100");
  MessageLog waves{MSG::GAME_WAVE_START};
  // The saved state is static, so it is emptied first. A value found later must then come from
  // this climb.
  mgrMap::pata_data.reset();
  gm->monCreater->nextWave(true);
  ASSERT_EQ(gm->monCreater->curWaveIdx, 1);
  auto* portal = platform::GameObject::find("portal");
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->transform()->position(), (platform::Vector3{0, 0, 0}));
  EXPECT_FALSE(mgrMap::pata_data.has_value()) << "wave 1 is not saved";
  // The best wave is updated even at a wave that does not save the climb.
  EXPECT_EQ(mgrMap::bestData.wave, 1);
  // The portal goes at once, not at the end of the frame, so none is left over when the next free
  // time opens one.
  platform::destroyImmediate(portal);

  // The free time runs out: the next wave is announced.
  gm->monCreater->leftNextWaveTime = 0;
  runDrained(2.0f / 60);
  EXPECT_FALSE(gm->isFreeTime());
  EXPECT_EQ(waves.count(MSG::GAME_WAVE_START), 1);

  // The next call raises the index from 4 to 5, the first multiple of five, and the climb is saved
  // both in memory and in the record.
  gm->monCreater->curWaveIdx = 4;
  gm->monCreater->nextWave(true);
  ASSERT_TRUE(mgrMap::pata_data.has_value());
  EXPECT_EQ(mgrMap::pata_data->curWave, 5);
  EXPECT_TRUE(FileRecord::getData(mgrMap::kPaTaKey).has_value());
}

TEST_F(FreeTimeHooks, AtDaybreakTheNightBurnsTheDuesStartTheirWavesAndTheSunShinesForAWhile) {
  start("201", [](Json& d) {
    // The first entry is the day and the second the wave it starts. Day 2 is the one that begins
    // below.
    d["role_db"]["1002"]["monsterWave"] = Json::array({"2", "101"});
    // The wall's centre tower (unlocked without a save) shoots nothing: no level rows, no weapon.
    d["building_up_db"].erase("931");
  });
  auto night = monster("1001", MonsterCreateFrom::Night, MoveType::Follow);
  auto nightStanding = monster("1001", MonsterCreateFrom::Night, MoveType::Origin);
  // This monster has to be alive at daybreak for its row to start a wave, and coming from a wave
  // it must not burn.
  auto due = monster("1002", MonsterCreateFrom::Wave, MoveType::Follow);
  const int kills = GameManager::killCount;

  gm->monCreaterDayNight->nextWave();  // day index 1: day 2 begins
  EXPECT_EQ(gm->monWaveList.size(), 1u) << "1002 names a wave for day 2";
  EXPECT_FALSE(nightStanding->isDead);
  // The burning is spread over one second, so the check waits that long plus two frames. The
  // counter rises by exactly one: the standing night monster and the wave monster are spared.
  runSeconds(1.0f + 2.0f / 60);
  EXPECT_EQ(GameManager::killCount, kills + 1) << "the night walker burnt within a second";
  EXPECT_FALSE(due->isDead);

  auto* sun = gm->sunEffect.get();
  ASSERT_NE(sun, nullptr);
  // As a child of the camera, the effect stays in view while the hero moves.
  EXPECT_EQ(sun->transform()->parent(), gm->cameraCtrl->transform());
  EXPECT_TRUE(sun->activeSelf());
  // About 1.03 s have already passed, so this reaches 3.43 s, just before the effect is hidden.
  // The next 0.2 s lead to 3.63 s, just after.
  runSeconds(2.4f);
  EXPECT_TRUE(sun->activeSelf());
  runSeconds(0.2f);
  EXPECT_FALSE(sun->activeSelf()) << "hidden 3.5 s after daybreak";
}

TEST_F(FreeTimeHooks, TheRoomOfTheWaveSetsTheCameraSizeInHalfASecond) {
  start("100");
  auto* cam = gm->cameraCtrl->cam.get();
  ASSERT_NE(cam, nullptr);
  // The start also moves the camera to its first size, and this lets that movement end before
  // measuring.
  runSeconds(0.6f);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 5);
  struct Case {
    int wave;
    float size;
  };
  // The sizes run 5, 6, 5, 7. Each differs from the one before, so every case has a movement to
  // observe.
  for (const Case& c : {Case{1, 6}, Case{2, 5}, Case{5, 7}}) {
    SCOPED_TRACE(c.wave);
    const float from = cam->orthographicSize();
    // The index is set directly instead of through nextWave, so only the room changes and no free
    // time begins.
    gm->monCreater->curWaveIdx = c.wave;
    gm->updateMapRes();
    runSeconds(0.25f);
    const float mid = cam->orthographicSize();
    EXPECT_GT(std::abs(mid - from), 0.0f);
    // Halfway through, the size must be nearer its goal than at the start. From 5 to 6, any value
    // between them passes, so the shape of the movement stays open.
    EXPECT_GT(std::abs(c.size - from), std::abs(c.size - mid));
    runSeconds(0.25f + 1.0f / 60);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), c.size);
  }
}

// ---- the quest monster --------------------------------------------------------------------------

class QuestMonster : public WavePhases {
 protected:
  // The battle prepared, the quest monster set, then started.
  void startWithQuest(float time) {
    // The quest monster belongs to the instance, which exists once the battle is prepared, and it
    // must be set before the clock starts to run.
    start("1", nullptr, [this, time] { gm->questMonster = GameManager::QuestMonster{time, "1002", false}; });
  }
  // Seconds of battle until the predicate holds (within `limit`).
  float secondsUntil(const std::function<bool()>& done, float limit) {
    // If the predicate never holds, the result is about the limit. Callers choose limits well
    // above the expected time, so their comparison fails then.
    float t = 0;
    while (!done() && t < limit) {
      runDrained(1.0f / 60);
      t += 1.0f / 60;
    }
    return t;
  }
  // Monster 1002 may also appear in ordinary waves. The origin and the move type single out the
  // one sent for the quest.
  int questMonsters() const {
    int n = 0;
    for (const auto& m : gm->monsterList->getList())
      n += m->roleDb && m->roleDb->id == "1002" && m->createFrom == MonsterCreateFrom::MonsterWave && m->moveType == MoveType::Follow;
    return n;
  }
};

TEST_F(QuestMonster, WarnsFiveSecondsAheadThenFollowsTheHero) {
  startWithQuest(30);
  MessageLog tips{MSG::GAME_TIP};
  // Only the newest tip is compared, because the start tip comes earlier, ten seconds in. The
  // warning is due at 30 - 5 = 25 s, and the tolerance of 0.05 s allows for three frames.
  const float warned = secondsUntil([&] { return !tips.texts(MSG::GAME_TIP).empty() && tips.texts(MSG::GAME_TIP).back() == lang("1072"); }, 40);
  EXPECT_NEAR(warned, 25, 0.05f);
  EXPECT_EQ(questMonsters(), 0);
  const float came = warned + secondsUntil([&] { return questMonsters() == 1; }, 10);
  EXPECT_NEAR(came, 30, 0.05f);
  // Once it has come, the pending entry is emptied, which keeps it from coming again in the second
  // that follows.
  EXPECT_FALSE(gm->questMonster.has_value());
  runSeconds(1);
  EXPECT_EQ(questMonsters(), 1);
}

// With 3 s left the battle is already inside the five seconds of warning. The monster is there
// long before the ten-second mark, so the start tip has nothing to announce.
TEST_F(QuestMonster, ShortTimeWarnsAtOnceAndTheStartTipComesOnlyWhileOneIsPending) {
  startWithQuest(3);
  MessageLog tips{MSG::GAME_TIP};
  runDrained(2.0f / 60);
  EXPECT_EQ(tips.texts(MSG::GAME_TIP), (std::vector<std::string>{lang("1072")}));
  runDrained(10.1f);
  EXPECT_EQ(tips.count(MSG::GAME_TIP), 1) << "no start tip once it came";
}

TEST_F(QuestMonster, TheStartTipNamesTheMinutesLeftTenSecondsIn) {
  startWithQuest(200);
  MessageLog tips{MSG::GAME_TIP};
  // The two runs lie on either side of the ten-second mark, at 9.9 s and 10.1 s. About 190 s are
  // left then, a little over 3 minutes, and the tip names 3.
  runDrained(9.9f);
  EXPECT_EQ(tips.count(MSG::GAME_TIP), 0);
  runDrained(0.2f);
  EXPECT_EQ(tips.texts(MSG::GAME_TIP), (std::vector<std::string>{platform::codec::formatText(lang("1073"), 3)}));
}

TEST_F(QuestMonster, ATimeSkipAdvancesIt) {
  startWithQuest(30);
  // The skip of 31 s is longer than the 30 s of waiting, so the monster must appear within the
  // next frames without the time being played.
  GameManager::debugMoreTime = 31;
  runFrames(2);
  EXPECT_EQ(questMonsters(), 1);
}

}  // namespace
