// The battle HUD on a normal map: it starts the battle, writes its texts and bars from the
// battle's values and messages, hides itself mid-drag, and closes the battle on "GAME_FINISH".
#include <gtest/gtest.h>

#include "app/compose/RecordStorages.h"
#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWater.h"
#include "battle/entity/EntityWeapon.h"
#include "battle_ui/widgets/HudWidgets.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/SkillStruct.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "battle/world/JoyStick.h"
#include "battle_ui/hud/HudSeams.h"
#include "battle_ui/widgets/CustomJoyStick.h"
#include "framework/core/MSG.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordStorage.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/core/Time.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GList.h"
#include "progression/quest/mGoal.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

using testing_support::UiDriver;

namespace {

// The folder storage that counts the cloud copies sent.
class CountingStorage final : public RecordStorage {
 public:
  // The files themselves are kept by the inner storage under the given root; only the cloud copy
  // is handled differently.
  explicit CountingStorage(std::filesystem::path root) : inner_(std::move(root)) {}
  void readFile(const std::string& file, FileCallback callback) override { inner_.readFile(file, std::move(callback)); }
  bool writeFile(const std::string& file, const std::string& data) override { return inner_.writeFile(file, data); }
  void deleteFile(const std::string& file) override { inner_.deleteFile(file); }
  // Counted and not passed on, so the number of sends can be checked without one taking place.
  void sendCloudCopy(const std::string&) override { ++sent; }
  int sent = 0;

 private:
  compose::FolderRecordStorage inner_;
};

class BattleHud : public hud_test::HudTest {};

TEST_F(BattleHud, StartsTheBattleWithGoalSavingAndCloudSendingOff) {
  setUpBattle();
  // The constructor already sends GAME_START, so the watch has to be in place before the panel is
  // opened.
  watch(MSG::GAME_START);
  compose::BattleStart s;
  ASSERT_TRUE(compose::prepareBattle(s));
  auto hud = Director::openPanel<PanelGame>();
  // Sent by the constructor, before the UI item is built.
  EXPECT_EQ(seenCount(std::string(MSG::GAME_START)), 1);
  // No frame has run since the opening, so this sees the state between the constructor and the
  // loading. The battle starts only with the loaded HUD.
  EXPECT_FALSE(hud->isLoaded());
  EXPECT_FALSE(GameManager::isStart);
  runFrames(10);
  ASSERT_TRUE(hud->isLoaded());
  EXPECT_TRUE(GameManager::isStart);
  EXPECT_FALSE(mGoal::enable());
  EXPECT_FALSE(FileRecord::autoCloudEnable);
  // Still one: loading the HUD and starting the battle must not send the message a second time.
  EXPECT_EQ(seenCount(std::string(MSG::GAME_START)), 1);
}

TEST_F(BattleHud, WritesTimeLevelAndBossBarFromTheBattle) {
  setUpBattle();
  auto hud = openHud();
  // The limit of 1200 frames is 20 seconds, twice what is needed. If the battle stood still, the
  // wait would end there and the text check would fail. The extra frame lets the HUD write the new
  // second.
  platform::Frame::runUntil([] { return GameManager::gameTime >= 10; }, 1200);
  runFrames(1);
  EXPECT_EQ(hud->textGameTime->text(), "00:10");

  QFEventDispatcher::DispatchEventImm(MSG::SHOW_BOSS_HP, true);
  EXPECT_TRUE(hud->bossHpBar->visible());
  // The share of health is held between 0 and 1 before it scales the full width of 470: 1.5 gives
  // 470, 0.5 gives 235 and -0.2 gives 0.
  QFEventDispatcher::DispatchEventImm(MSG::UPDATE_BOSS_HP, 1.5f);
  EXPECT_FLOAT_EQ(hud->spriteBossHp->width(), 470);
  QFEventDispatcher::DispatchEventImm(MSG::UPDATE_BOSS_HP, 0.5f);
  EXPECT_FLOAT_EQ(hud->spriteBossHp->width(), 235);
  QFEventDispatcher::DispatchEventImm(MSG::UPDATE_BOSS_HP, -0.2f);
  EXPECT_FLOAT_EQ(hud->spriteBossHp->width(), 0);
  QFEventDispatcher::DispatchEventImm(MSG::SHOW_BOSS_HP, false);
  EXPECT_FALSE(hud->bossHpBar->visible());

  // Setting the level changes nothing on screen by itself; the HUD reads it when the message
  // arrives.
  GameManager::curExpLevel = 7;
  QFEventDispatcher::DispatchEventImm(MSG::ROLE_LEVEL_UP);
  EXPECT_EQ(hud->textLevel->text(), ObjExtentions::Lang("13") + "7");
}

TEST_F(BattleHud, AddSkillRefillsTheWeaponAndItemLists) {
  setUpBattle();
  auto hud = openHud();
  auto& hero = *GameManager::Inst->hero;
  // Whatever the hero started with is removed, so the lists show only what this test puts in. The
  // message carries no data: the HUD refills from the hero's own lists, and empty ones must leave
  // no rows.
  hero.weaponList.clear();
  hero.skillList.clear();
  QFEventDispatcher::DispatchEventImm(MSG::ADD_SKILL);
  EXPECT_EQ(hud->listWeapon->numItems(), 0);
  EXPECT_EQ(hud->listItem->numItems(), 0);

  // Weapons of groups 3, 1, 3 and item skills of groups 8, 8, 9 and a repeatable 7.
  auto weapon = [](int group) {
    auto w = std::make_shared<EntityWeapon>();
    w->weaponDb = std::make_shared<db_d::weapon_db>();
    w->weaponDb->skillGroup = group;
    return w;
  };
  auto skill = [](int group, SkillStruct::SkillType type, bool repeat) {
    auto data = std::make_shared<SkillStruct::sSkill>();
    data->group = group;
    data->type = type;
    data->bRepeat = repeat;
    return std::make_shared<EntitySkill>("s" + std::to_string(group), data);
  };
  using SkillStruct::SkillType;
  // Each group is shown once, in the order first met: 3, 1, 3 becomes 3, 1.
  hero.weaponList = {weapon(3), weapon(1), weapon(3)};
  // Group 7 drops out because it is repeatable, group 2 because it is not of the item type, and
  // the second 8 because it is already listed. That leaves 8, 9.
  hero.skillList = {skill(8, SkillType::物品, false), skill(7, SkillType::物品, true), skill(2, SkillType::技能, false),
                    skill(8, SkillType::物品, false), skill(9, SkillType::物品, false)};
  QFEventDispatcher::DispatchEventImm(MSG::ADD_SKILL);
  EXPECT_EQ(hud->wpList, (std::vector<int>{3, 1}));
  EXPECT_EQ(hud->itemList, (std::vector<int>{8, 9}));
  EXPECT_EQ(hud->listWeapon->numItems(), 2);
  EXPECT_EQ(hud->listItem->numItems(), 2);
  auto* row = dynamic_cast<CustomSKillShowItem*>(hud->listItem->getChildAt(1));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->skillGroup, 9);
  // Each row shows its group's icon; an item group has no weapon and so no reload fill, a weapon
  // group's fill follows its weapon's wait to the next shot.
  auto icon = [](int group) {
    auto one = mgrSkill::getOne(group);
    return one ? one->icon : std::string();
  };
  EXPECT_EQ(row->spriteIcon->url(), icon(9));
  EXPECT_EQ(row->weapon, nullptr);
  EXPECT_FALSE(row->progressBar->visible());
  auto* wpRow = dynamic_cast<CustomSKillShowItem*>(hud->listWeapon->getChildAt(1));
  ASSERT_NE(wpRow, nullptr);
  EXPECT_EQ(wpRow->spriteIcon->url(), icon(1));
  // Row 1 stands for group 1, whose weapon is the second in the hero's list. The row holds that
  // same object, so its fill can follow the weapon live.
  ASSERT_EQ(wpRow->weapon, hero.weaponList[1]);
  EXPECT_TRUE(wpRow->progressBar->visible());
  hero.weaponList[1]->bLoaded = true;
  runFrames(1);
  EXPECT_FLOAT_EQ(wpRow->progressBar->fillAmount(), hero.weaponList[1]->getShotPercent());
  // These weapons and skills have only a few fields filled in, so they are taken off the hero
  // before the fixture ends the battle.
  hero.weaponList.clear();
  hero.skillList.clear();
}

TEST_F(BattleHud, APotionRowShowsItsPotionsIconAndItsTick) {
  setUpBattle();
  auto hud = openHud();
  // A potion of the shipped table and a row-less potion, as the battle lists them.
  auto swift = std::make_shared<EntityWater>("3");
  swift->leftDeltaTime = swift->deltaTime / 4;
  GameManager::Inst->waterList = {swift, std::make_shared<EntityWater>("no_row")};
  QFEventDispatcher::DispatchEventImm(MSG::WATER_CHANGED);
  ASSERT_EQ(hud->listWater->numItems(), 2);
  auto row = [&hud](int i) { return dynamic_cast<CustomSKillShowItem*>(hud->listWater->getChildAt(i)); };
  ASSERT_TRUE(row(0) && row(1));
  EXPECT_EQ(row(0)->water, swift);
  EXPECT_EQ(row(0)->spriteIcon->url(), db::get_water_db("3")->icon);
  // Without this, the comparison above would also pass if both icons were empty.
  EXPECT_FALSE(row(0)->spriteIcon->url().empty());
  // A potion without a table row still gets its list row, only with an empty icon.
  EXPECT_EQ(row(1)->spriteIcon->url(), "");
  GameManager::Inst->waterList.clear();
}

TEST_F(BattleHud, HidingMidDragStopsTheHeroAndTheLaterReleaseDoesNothing) {
  setUpBattle();
  int taps = 0;
  // Counts the building taps and reports each as handled, since the raised count is above 0.
  HudSeams::clickBuilding = [&taps] { return ++taps > 0; };
  auto hud = openHud();
  UiDriver::touchBegin(300, 300);
  UiDriver::touchMove(400, 300);
  runFrames(1);
  // The drag has to be steering the hero already, otherwise the checks after the hiding would
  // prove nothing.
  ASSERT_TRUE(JoyStick::activeDir);
  EXPECT_GT(JoyStick::worldDirection.x, 0);

  QFEventDispatcher::DispatchEventImm(MSG::HIDE_GAME_UI, true);
  EXPECT_FALSE(JoyStick::activeDir);
  EXPECT_FLOAT_EQ(JoyStick::worldDirection.x, 0);
  EXPECT_FALSE(hud->joystick->visible());
  // -1 means that no finger is held. Forgetting the finger here is what makes its later release
  // count for nothing.
  EXPECT_EQ(hud->joystick->touchId, -1);
  // The stick lets go at once, but the HUD fades, so its alpha is checked only after 40 frames,
  // about two thirds of a second.
  runFrames(40);
  EXPECT_FLOAT_EQ(hud->alpha(), 0);

  // The finger lifts after the HUD has let go of it. This must neither count as a tap on a
  // building nor set the hero moving again.
  UiDriver::touchEnd(400, 300);
  runFrames(1);
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(JoyStick::activeDir);

  QFEventDispatcher::DispatchEventImm(MSG::HIDE_GAME_UI, false);
  runFrames(40);
  EXPECT_TRUE(hud->joystick->visible());
  EXPECT_FLOAT_EQ(hud->alpha(), 1);
}

TEST_F(BattleHud, GameFinishClosesItAndTearsTheBattleDown) {
  setUpBattle();
  auto storage = std::make_shared<CountingStorage>(dataDir / "battle");
  // Put in place before the HUD opens, so the count covers the whole battle.
  FileRecord::setStorage(storage);
  auto hud = openHud();
  // Any value but 1 would do: it shows that the end of the battle sets the time scale back.
  platform::Time::setTimeScale(2);
  ASSERT_NE(GameManager::Inst, nullptr);
  QFEventDispatcher::DispatchEventImm(MSG::GAME_FINISH);
  runFrames(5);
  EXPECT_TRUE(hud->isDisposed());
  EXPECT_EQ(GameManager::Inst, nullptr);
  EXPECT_TRUE(mGoal::enable());
  EXPECT_TRUE(FileRecord::autoCloudEnable);
  // Automatic sending is off while the battle runs, so the one copy is the one sent at its end.
  EXPECT_EQ(storage->sent, 1);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
}

TEST_F(BattleHud, ASecondHudWritesItsTimeOnItsFirstRunningFrame) {
  setUpBattle();
  auto first = openHud();
  runFrames(2);
  EXPECT_EQ(first->textGameTime->text(), "00:00");
  QFEventDispatcher::DispatchEventImm(MSG::GAME_FINISH);
  runFrames(5);
  // The last second written is static and survives the first HUD. It is 0, the very second the
  // next HUD shows first, so a cache left as it is would look like no change and the new text
  // would stay unwritten.
  ASSERT_EQ(PanelGame::gameTime, 0);

  auto second = openHud();
  // The cache was set back when the HUD was made: the same second is written again.
  EXPECT_EQ(second->textGameTime->text(), "00:00");
}

}  // namespace
