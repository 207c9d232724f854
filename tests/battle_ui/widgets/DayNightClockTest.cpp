// The tower-defence day/night clock on map 201: the dials turn with the spawner's phases, the
// night warning comes once 5 s before nightfall, and the map and the hero's shadow take the night
// tint in the first second of a night and lose it early in each later day.
#include <gtest/gtest.h>

#include <vector>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/controller/GameManager.h"
#include "battle/world/GameMap.h"
#include "battle_ui/widgets/HudWidgets.h"
#include "framework/core/MSG.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/UIPackage.h"
#include "tests/battle_ui/HudFixture.h"

namespace {

class DayNightClock : public hud_test::HudTest {
 protected:
  // Map 201 with every day `daySeconds` long and nights of 30 s.
  void openMap201(int daySeconds = 30) {
    platform::Json rows = platform::Json::array();
    for (int i = 0; i < 4; ++i)
      rows.push_back({{"id", "201"}, {"idx", i}, {"waveId", i == 0 ? "101" : "102"}, {"dayTime", daySeconds},
                      {"nightTime", 30}, {"sapphire", 1}});
    setUpBattle({{"day_night_db", {{"201", rows}}}});
    // The warning's moments, as the spawner's time left in the day.
    QFEventDispatcher::RegisterEvent(MSG::GAME_TIP, &listener, [this](const std::any&) {
      if (auto* s = spawner()) tipsAt.push_back(s->leftTime);
    });
    hud = openHud("201");
    ASSERT_TRUE(spawner());
    clock = hud->comDayNight;
  }
  static MonsterCreaterDayNight* spawner() {
    return GameManager::Inst ? GameManager::Inst->monCreaterDayNight.get() : nullptr;
  }
  static int lit(const CustomTimeBar& bar) {
    int n = 0;
    for (auto* p : bar.allPoints) n += p->alpha() > 0.5f;
    return n;
  }
  std::shared_ptr<PanelGame> hud;
  CustomDayNightTime* clock = nullptr;
  std::vector<float> tipsAt;
};

TEST_F(DayNightClock, ANewClockStartsAtNightAndTheBattleOpensOnDayOneWithoutTint) {
  CustomDayNightTime::isDay = false;
  openMap201();
  EXPECT_TRUE(CustomDayNightTime::isDay);
  EXPECT_EQ(clock->textDayTime->text(), platform::codec::formatText(ObjExtentions::Lang("8"), 1));
  runFrames(20);
  EXPECT_TRUE(clock->comBarDay->visible());
  EXPECT_NEAR(clock->comBarDay->alpha(), 1, 1e-4f);
  EXPECT_FALSE(clock->comBarNight->visible());
  EXPECT_EQ(clock->comBarDay->getControllerAt(0)->selectedIndex(), 0);
  EXPECT_EQ(clock->comBarNight->getControllerAt(0)->selectedIndex(), 1);
  EXPECT_EQ(clock->comBarNight->comArrow->getControllerAt(0)->selectedIndex(), 1);
  // Day 1 keeps the map's starting colours.
  EXPECT_FLOAT_EQ(GameManager::Inst->map->mapT, 0);
  EXPECT_FLOAT_EQ(GameManager::Inst->hero->shadowAlpha, -1);

  // Both hands follow the day, the inactive night dial's too, their icons upright.
  const float t = 1 - spawner()->leftTime / spawner()->totalTime;
  EXPECT_GT(t, 0);
  for (CustomTimeBar* bar : {clock->comBarDay, clock->comBarNight}) {
    EXPECT_NEAR(bar->comArrow->rotation(), t * 360, 0.5f);
    EXPECT_FLOAT_EQ(bar->spriteTimeArrow->rotation(), -bar->comArrow->rotation());
  }

  // Whatever the last clock showed, a new one starts at night.
  CustomDayNightTime::isDay = true;
  auto fresh = platform::ui::UIPackage::createObject("main", "CustomDayNightTime");
  ASSERT_TRUE(dynamic_cast<CustomDayNightTime*>(fresh.get()));
  EXPECT_FALSE(CustomDayNightTime::isDay);
}

TEST_F(DayNightClock, ASixtySecondDayWarnsOnceAtFiftyFiveSecondsAndTheNightTintsWithinASecond) {
  openMap201(60);
  EXPECT_TRUE(tipsAt.empty());
  spawner()->leftTime = 6;
  platform::Frame::runUntil([&] { return !tipsAt.empty(); }, 120);
  ASSERT_EQ(tipsAt.size(), 1u);
  EXPECT_LE(tipsAt[0], 5);
  EXPECT_GT(tipsAt[0], 5 - 2.0f / 60);
  EXPECT_TRUE(clock->alertNightTip);

  spawner()->leftTime = 0.5f;
  platform::Frame::runUntil([&] { return !spawner()->isDay; }, 120);
  ASSERT_FALSE(spawner()->isDay);
  EXPECT_EQ(tipsAt.size(), 1u);
  runFrames(61);
  EXPECT_FLOAT_EQ(GameManager::Inst->map->mapT, 1);
  EXPECT_FLOAT_EQ(GameManager::Inst->hero->shadowAlpha, 1);
  runFrames(20);
  EXPECT_FALSE(CustomDayNightTime::isDay);
  EXPECT_TRUE(clock->comBarNight->visible());
  EXPECT_FALSE(clock->comBarDay->visible());

  // Day 2 loses the tint in about its first second and re-arms the warning.
  spawner()->leftTime = 0.05f;
  platform::Frame::runUntil([&] { return spawner()->isDay; }, 30);
  ASSERT_EQ(spawner()->curWaveIdx, 1);
  runFrames(70);
  EXPECT_FLOAT_EQ(GameManager::Inst->map->mapT, 0);
  EXPECT_FALSE(clock->alertNightTip);
  EXPECT_EQ(clock->textDayTime->text(), platform::codec::formatText(ObjExtentions::Lang("8"), 2));
}

TEST_F(DayNightClock, AFourSecondDayWarnsAtItsFirstFrame) {
  openMap201(4);
  ASSERT_EQ(tipsAt.size(), 1u);
  EXPECT_GT(tipsAt[0], 4 - 2.0f / 60);
}

TEST_F(DayNightClock, SegmentsLightOnePerEighthAndAJumpLightsOnlyTheLast) {
  openMap201();
  auto made = platform::ui::UIPackage::createObject("main", "CustomTimeBar");
  auto* bar = dynamic_cast<CustomTimeBar*>(made.get());
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->curIndex, -1);
  EXPECT_EQ(lit(*bar), 0);
  bar->updateTime(0);
  runFrames(20);
  EXPECT_NEAR(bar->allPoints[0]->alpha(), 1, 1e-4f);
  bar->updateTime(0.1f);
  bar->updateTime(0.125f);
  runFrames(20);
  EXPECT_EQ(lit(*bar), 2);
  EXPECT_EQ(bar->curIndex, 1);
  bar->updateTime(0.55f);
  runFrames(20);
  EXPECT_EQ(bar->curIndex, 4);
  EXPECT_EQ(lit(*bar), 3);
  EXPECT_NEAR(bar->allPoints[4]->alpha(), 1, 1e-4f);
  EXPECT_EQ(bar->allPoints[2]->alpha(), 0);
  EXPECT_EQ(bar->allPoints[3]->alpha(), 0);
  bar->updateTime(1);
  EXPECT_EQ(bar->curIndex, 8);
  bar->reset();
  EXPECT_EQ(lit(*bar), 0);
  EXPECT_EQ(bar->curIndex, -1);
}

TEST_F(DayNightClock, ATowerDefenceMapWithoutADayNightRowHidesTheClock) {
  setUpBattle();
  hud = openHud("301");
  EXPECT_EQ(spawner(), nullptr);
  runFrames(2);
  EXPECT_FALSE(hud->comDayNight->visible());
}

}  // namespace
