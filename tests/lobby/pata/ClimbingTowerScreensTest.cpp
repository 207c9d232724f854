// The climbing-tower screens: the selection with its hero block, weapon cards and start; the
// continue screen with and without a saved run; the weapon reinforcement with stones.
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityWeapon.h"
#include "combat/skill/mgrSkill.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/pata/CustomPaTaItem.h"
#include "lobby/pata/CustomPaTaWeaponItem.h"
#include "lobby/pata/Panel_PaTaSelect.h"
#include "lobby/pata/Panel_PaTaStart.h"
#include "lobby/pata/Panel_PaTa_QiangHua.h"
#include "framework/data/db.h"
#include "platform/codec/Format.h"
#include "platform/files/Files.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"
#include "progression/maps/mgrWeapon.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "tests/lobby/LobbyUiFixture.h"

namespace {

using lobby_test::LobbyUiTest;

// startTower prepares the save, the tables, the managers and the weapon classes, and a test then
// opens one panel and clicks through it. The saved run and the best run are set directly in mgrMap
// after startTower and before the panel opens, because the panels show them on opening. A started
// battle is read back from side.started.
class ClimbingTowerScreens : public LobbyUiTest {
 protected:
  // Both values are static and outlive a test, so without the reset the next test would see this
  // one's run. They are cleared before the base class takes down the rest.
  void TearDown() override {
    mgrMap::pata_data.reset();
    mgrMap::bestData = {};
    LobbyUiTest::TearDown();
  }
  // Role "2" owned and unlocked, so the selection offers two heroes.
  void startTower(platform::Json patch = platform::Json::object()) {
    // The patch is taken by value, so this addition stays out of the caller's copy.
    patch["role_db"]["2"]["price"] = 0;
    // The lock record maps a role to whether it is locked, so false means that hero "2" can be
    // chosen. It is stored before the managers start.
    store({{mgrRole::kRoleLockKey, R"({"2": false})"}});
    // The skill document is put in the cache before mgrSkill is started in the next step.
    cacheSkillDocument(platform::files::readFile(testing_support::sourceDir() / "assets/Game/cfg/skill_data.json"));
    startWith<mItem, mGoal, mQuest, mgrSkill, mgrRole>(patch);
    mgrMap::init();
    mgrWeapon::init();
    // The previews build their weapons through the battle's weapon classes, as start-up's
    // game settings step makes them.
    compose::registerCreators();
    GameManager::initWeaponCreater();
  }
  static CustomPaTaWeaponItem* weaponCard(Panel_PaTaSelect& s, int i) { return row<CustomPaTaWeaponItem>(s.listSkill, i); }
  static CustomPaTaItem* roleCard(Panel_PaTaSelect& s, int i) { return row<CustomPaTaItem>(s.listRole, i); }
  // The wave is the one on the screen, counted from 1, so a stored wave of 4 is passed here as 5.
  // The time comes as finished text.
  static std::string bestLine(int wave, const std::string& time) {
    return lang("1369") + std::to_string(wave) + lang("1371") + "\n" + time;
  }
};

TEST_F(ClimbingTowerScreens, SelectionShowsTheFirstPairAndTheBestRun) {
  startTower();
  // The stored wave counts from 0, so 4 is shown as 5, and 754 seconds are 12 * 60 + 34, shown as
  // "12:34".
  mgrMap::bestData = {4, 754};
  auto select = open<Panel_PaTaSelect>();
  ASSERT_TRUE(select->isLoaded());
  // "100" is the map id that the tower battles are started with.
  EXPECT_EQ(select->roleIdList, mgrRole::getAllRole("100"));
  EXPECT_EQ(select->weaponIdList, mgrRole::getPaTaWeapons());
  ASSERT_FALSE(select->roleIdList.empty());
  ASSERT_FALSE(select->weaponIdList.empty());
  // Before any click the choice is the first hero and the first weapon of the two lists.
  EXPECT_EQ(select->heroId, select->roleIdList.front());
  EXPECT_EQ(select->weaponId, select->weaponIdList.front());
  EXPECT_EQ(select->textBestInfo->text(), bestLine(5, "12:34"));
  EXPECT_EQ(select->hero.textRoleName->text(), lang("role_name_1"));
  EXPECT_EQ(select->hero.textHp->text(), platform::codec::formatText(lang("991"), 100));
  EXPECT_EQ(select->hero.textSpeed->text(), platform::codec::formatText(lang("993"), "3.5"));
  EXPECT_EQ(select->listRole->numChildren(), static_cast<int>(select->roleIdList.size()));
  auto* card = weaponCard(*select, 0);
  ASSERT_NE(card, nullptr);
  // rfind with position 0 returns 0 only if the text begins with the label, so the attack value
  // after it is left open here.
  EXPECT_EQ(card->textAtk->text().rfind(lang("1372"), 0), 0u);
  // Weapon "1" at its first permanent level fires every 0.95 s.
  EXPECT_EQ(card->textShoot->text(), lang("1373") + "1.1");
  EXPECT_EQ(card->textAttr->text(), "");
}

TEST_F(ClimbingTowerScreens, ChoosingAnotherRoleRendersTheWeaponCardsWithItsValues) {
  startTower();
  auto select = open<Panel_PaTaSelect>();
  ASSERT_GE(select->roleIdList.size(), 2u);
  const std::string second = select->roleIdList[1];
  // A fatal failure inside click would end just that helper. The wrapper ends the test as well,
  // instead of going on with a click that did not happen.
  ASSERT_NO_FATAL_FAILURE(click(roleCard(*select, 1)));
  EXPECT_EQ(select->heroId, second);
  EXPECT_EQ(select->hero.textRoleName->text(), lang("role_name_2"));
  EXPECT_EQ(select->hero.textHp->text(), platform::codec::formatText(lang("991"), 90));
  // Every card was drawn again from the new hero's preview of its weapon.
  for (size_t i = 0; i < select->weaponIdList.size(); ++i) {
    const std::string& w = select->weaponIdList[i];
    // The previews are cached under the hero id followed directly by the weapon id: hero "2" with
    // weapon "1" is "21". The count is checked first because operator[] would insert an empty
    // entry for a missing key, and the next line would then call through a null pointer.
    ASSERT_EQ(select->heroMap.count(second + w), 1u) << w;
    auto weapon = select->heroMap[second + w]->getWeapon(w);
    ASSERT_NE(weapon, nullptr);
    auto* card = weaponCard(*select, static_cast<int>(i));
    EXPECT_EQ(card->weaponId, w);
    EXPECT_EQ(card->textAtk->text(), lang("1372") + fmt::format("{}", weapon->getBulletDamage(weapon->weaponDb->bulletId)));
    // The card shows shots per second, the inverse of the time between two shots, with one
    // decimal. A delay of 0.95 s gives 1.05 and is shown as "1.1".
    EXPECT_EQ(card->textShoot->text(), lang("1373") + fmt::format("{:.1f}", 1.0f / weapon->getShotDelta()));
  }
}

TEST_F(ClimbingTowerScreens, StartDropsTheSavedRunAndStartsTheChosenPair) {
  startTower();
  // A run at stored wave 6 is in place, so its absence after the start shows that the start
  // dropped it.
  mgrMap::pata_data = PaTaData{"1", "1", {}, 0, 6, 300};
  auto select = open<Panel_PaTaSelect>();
  // The second weapon is taken where there is one, so that the started weapon is the clicked one
  // and not just the default.
  if (select->weaponIdList.size() > 1) {
    ASSERT_NO_FATAL_FAILURE(click(weaponCard(*select, 1)));
  }
  const std::string weapon = select->weaponId;
  ASSERT_NO_FATAL_FAILURE(click(select->buttonStartGame));
  // Starting from the selection begins a new run, so the old one must be gone. Resuming, in
  // contrast, keeps it.
  EXPECT_FALSE(mgrMap::pata_data.has_value());
  ASSERT_EQ(side.started.size(), 1u);
  EXPECT_EQ(side.started[0].mapId, "100");
  EXPECT_EQ(side.started[0].heroId, "1");
  EXPECT_EQ(side.started[0].weaponId, weapon);
}

TEST_F(ClimbingTowerScreens, EveryCachedPreviewIsDisposedWithTheSelection) {
  startTower();
  auto select = open<Panel_PaTaSelect>();
  // Choosing the second hero adds its previews to the map, while those of the first hero stay
  // cached.
  ASSERT_NO_FATAL_FAILURE(click(roleCard(*select, 1)));
  // These shared pointers keep the previews alive after the panel is gone, so that their
  // isDisposed flag can still be read at the end.
  std::vector<std::shared_ptr<HeroData>> previews;
  for (auto& [key, h] : select->heroMap) previews.push_back(h);
  ASSERT_GE(previews.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(click(select->buttonBack));
  runFrames(60);
  EXPECT_TRUE(select->isDisposed());
  for (auto& h : previews) EXPECT_TRUE(h->isDisposed);
}

TEST_F(ClimbingTowerScreens, ContinueShowsTheSavedRunAndResumesIt) {
  startTower();
  mgrMap::bestData = {4, 754};
  // The wave 2 is shown as 3. The 99.6 seconds are rounded to 100 and read "01:40"; cutting off
  // the fraction would give "01:39".
  mgrMap::pata_data = PaTaData{"2", "1", {}, 1, 2, 99.6f};
  auto resume = open<Panel_PaTaStart>();
  ASSERT_TRUE(resume->isLoaded());
  EXPECT_EQ(resume->hero.textRoleName->text(), lang("role_name_2"));
  // The best run comes first and the saved run follows on its own line, with its wave and time on
  // that same line.
  EXPECT_EQ(resume->textBestInfo->text(), bestLine(5, "12:34") + "\n" + lang("1370") + "3" + lang("1371") + "01:40");
  ASSERT_NO_FATAL_FAILURE(click(resume->buttonContinue));
  ASSERT_EQ(side.started.size(), 1u);
  EXPECT_EQ(side.started[0].heroId, "2");
  EXPECT_EQ(side.started[0].weaponId, "1");
  EXPECT_EQ(side.started[0].mapId, "100");
  // Resuming must leave the saved run in place and at the same stored wave, since it is this run
  // that goes on.
  ASSERT_TRUE(mgrMap::pata_data.has_value());
  EXPECT_EQ(mgrMap::pata_data->curWave, 2);
}

TEST_F(ClimbingTowerScreens, WithoutASavedRunTheItemsTextsStayAndContinueOnlyCloses) {
  startTower();
  auto resume = open<Panel_PaTaStart>();
  // With no run saved there is no hero to preview, so both the hero block and the run text stay
  // empty.
  EXPECT_EQ(resume->heroData, nullptr);
  EXPECT_EQ(resume->hero.textRoleName->text(), "");
  EXPECT_EQ(resume->textBestInfo->text(), "");
  ASSERT_NO_FATAL_FAILURE(click(resume->buttonContinue));
  runFrames(60);
  // The click still closes the panel, but no battle may start without a saved hero and weapon.
  EXPECT_TRUE(side.started.empty());
  EXPECT_EQ(Director::findPanel<Panel_PaTaStart>(), nullptr);
}

TEST_F(ClimbingTowerScreens, RestartOpensTheSelection) {
  startTower();
  mgrMap::pata_data = PaTaData{"1", "1", {}, 0, 2, 10};
  auto resume = open<Panel_PaTaStart>();
  ASSERT_NO_FATAL_FAILURE(click(resume->buttonReStart));
  runFrames(60);
  EXPECT_EQ(Director::findPanel<Panel_PaTaStart>(), nullptr);
  EXPECT_NE(Director::findPanel<Panel_PaTaSelect>(), nullptr);
  // Opening the selection does not yet give up the saved run. It is dropped when a new battle is
  // started from there, so a player who goes back still has it.
  EXPECT_TRUE(mgrMap::pata_data.has_value());
}

// ---- reinforcement

class ClimbingTowerReinforce : public ClimbingTowerScreens {
 protected:
  // Weapon "1" fires bullet "1", whose attack is 0 and whose explosion bullet "b30" has 30.
  void startReinforce() {
    platform::Json patch;
    // With an attack of 0 on the bullet itself, any attack on the screen must come from its
    // explosion bullet.
    patch["bullet_db"]["1"]["atk"] = 0;
    patch["bullet_db"]["1"]["boomBulletId"] = "b30";
    patch["bullet_db"]["b30"] = platform::codec::parseJson(R"({"id": "b30", "atk": 30})");
    // A row holds the values of its level and the price for leaving it: going from level 1 to 2
    // costs 100. The attack and the size are factors and shotDelta is the time between shots. Two
    // rows make level 2 the last one.
    patch["weapon_up_db"]["1"] = platform::codec::parseJson(
        R"([{"id": "1", "cost": 100, "level": 1, "atk": 1.5, "shotDelta": 0.5, "size": 1.2},
            {"id": "1", "cost": 200, "level": 2, "atk": 2, "shotDelta": 0.4, "size": 1.25}])");
    startTower(patch);
  }
  // The stones are item "13", the same item that the bar on the screen shows.
  static int stones() { return mItem::Inst->getItemAmount("13"); }
};

TEST_F(ClimbingTowerReinforce, ShowsTheExplosionAttackTheFireRateAndTheSizeOfTheLevel) {
  startReinforce();
  auto up = open<Panel_PaTa_QiangHua>();
  ASSERT_TRUE(up->isLoaded());
  EXPECT_EQ(up->weaponIdList, mgrRole::getPaTaQiangHuaWeapons());
  EXPECT_EQ(up->weaponId, "1");
  // Level 1 of weapon "1": attack 30 * 1.5 = 45.0, rate 1 / 0.5 = 2.00 shots per second, and a
  // size factor of 1.2 shown as the 20% above 1.
  EXPECT_EQ(up->textCurAtk->text(), "45.0");
  EXPECT_EQ(up->textCurShoot->text(), "2.00");
  EXPECT_EQ(up->textCurSize->text(), "20%");
  EXPECT_TRUE(up->groupUp->visible());
  // Level 2 by the same rules: 30 * 2 = 60.0, 1 / 0.4 = 2.50, and 1.25 as 25%.
  EXPECT_EQ(up->textNextAtk->text(), "60.0");
  EXPECT_EQ(up->textNextShoot->text(), "2.50");
  EXPECT_EQ(up->textNextSize->text(), "25%");
  // The price is the one in the row of the current level, not the 200 in the row of the level
  // being bought.
  EXPECT_EQ(up->textPrice->text(), "100");
  EXPECT_EQ(up->barQiangHuaShi->itemId(), "13");
}

TEST_F(ClimbingTowerReinforce, TooFewStonesShowTheNotEnoughTipAndChangeNothing) {
  startReinforce();
  auto up = open<Panel_PaTa_QiangHua>();
  // The starting amount is removed whatever it is, and 99 are added, one fewer than the price of
  // 100.
  mItem::Inst->subItem("13", stones(), -1);
  mItem::Inst->addItem("13", 99, -1);
  ASSERT_NO_FATAL_FAILURE(click(up->buttonUp));
  EXPECT_EQ(stones(), 99);
  EXPECT_EQ(mgrWeapon::getWeaponLevel("1"), 1);
  ASSERT_EQ(tips.size(), 1u);
  // The tip is checked for the item's name and not word for word, so its wording can change.
  EXPECT_NE(tips[0].find(lang(db::get_item_db("13")->name)), std::string::npos);
}

TEST_F(ClimbingTowerReinforce, ARaiseSavesTheLevelRefillsAndTheLastLevelTakesNoStones) {
  startReinforce();
  auto up = open<Panel_PaTa_QiangHua>();
  mItem::Inst->addItem("13", 1000, -1);
  // Read after the stones are added, so the expected amounts hold whatever the player started
  // with.
  const int before = stones();
  ASSERT_NO_FATAL_FAILURE(click(up->buttonUp));
  EXPECT_EQ(stones(), before - 100);
  EXPECT_EQ(mgrWeapon::getWeaponLevel("1"), 2);
  // The saved record must mention the weapon's id in quotes, which proves the raise reached the
  // save and not just memory.
  EXPECT_NE(saved(mgrWeapon::kSaveKey).find("\"1\""), std::string::npos);
  // What was the next value before the click is now the current one, so the panel was filled again
  // after the raise.
  EXPECT_EQ(up->textCurAtk->text(), "60.0");
  // The last level: no next group, and the up button takes nothing.
  EXPECT_TRUE(mgrWeapon::isMaxLevel("1"));
  EXPECT_FALSE(up->groupUp->visible());
  // The button's group is hidden at the last level, so the handler is called directly to show that
  // it checks the level itself.
  up->on_click_buttonUp();
  EXPECT_EQ(stones(), before - 100);
  EXPECT_EQ(mgrWeapon::getWeaponLevel("1"), 2);
}

}  // namespace
