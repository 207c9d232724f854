// The weapon row of the end-of-battle lists: its held time is at least one whole second, its
// damage texts, and the weapon goals it commits each time it is filled.
#include <gtest/gtest.h>

#include "battle/entity/EntityWeapon.h"
#include "battle_ui/widgets/CustomWeaponInfoItem.h"
#include "framework/core/Tools.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/UIPackage.h"
#include "progression/quest/mGoal.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// Goals on weapon 1 for each of the three weapon actions.
const char* kWeaponGoals = R"({"goal_db": {
  "wd": {"id": "wd", "actionId": "WP_DAMAGE", "targetId": "1", "type": "min", "value": 1000000, "bReset": true},
  "ws": {"id": "ws", "actionId": "WP_SHOT", "targetId": "1", "type": "min", "value": 1000000, "bReset": true},
  "wk": {"id": "wk", "actionId": "WP_KILL", "targetId": "1", "type": "min", "value": 1000000, "bReset": true}
}})";

class SkillCardsWeaponRow : public hud_test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    setUpBattle(platform::codec::parseJson(kWeaponGoals));
    startManagers();
    testing_support::UiDriver::addShippedPackage("main");
    row = std::dynamic_pointer_cast<CustomWeaponInfoItem>(
        platform::ui::UIPackage::createObjectFromURL(CustomWeaponInfoItem::URL));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->exportsBound());
  }

  // A weapon 1 of a battle that has ended: its time alive is what it held.
  static std::shared_ptr<EntityWeapon> endedWeapon(float alive, double damage, int shots, int kills) {
    auto wp = std::make_shared<EntityWeapon>();
    wp->weaponId = "1";
    wp->weaponDb = db::get_weapon_db("1");
    wp->isDisposed = true;
    wp->totalTime = alive;
    wp->totalDamage = damage;
    wp->totalShotCount = shots;
    wp->totalKillCount = kills;
    return wp;
  }

  std::shared_ptr<CustomWeaponInfoItem> row;
};

TEST_F(SkillCardsWeaponRow, AWeaponHeldUnderASecondCountsOneSecond) {
  auto wp = endedWeapon(0.4f, 1500, 3, 1);
  row->setData(*wp);
  EXPECT_EQ(row->textTime->text(), Tools::formatTime(1));
  EXPECT_EQ(row->textDamage->text(), "1.5K");
  EXPECT_EQ(row->textDamagePerSec->text(), row->textDamage->text());
  EXPECT_EQ(row->textName->text(), ObjExtentions::Lang("weapon_name_1"));
  EXPECT_EQ(row->spriteIcon->url(), "ui://icon/weapon_1");

  // Whole seconds only: 2.9 s of 3000 damage is 1.5K a second over 2 seconds.
  row->setData(*endedWeapon(2.9f, 3000, 0, 0));
  EXPECT_EQ(row->textTime->text(), Tools::formatTime(2));
  EXPECT_EQ(row->textDamagePerSec->text(), "1.5K");
}

TEST_F(SkillCardsWeaponRow, FillingTheRowTwiceCommitsTheWeaponGoalsTwice) {
  for (const char* id : {"wd", "ws", "wk"}) mGoal::register_(id, std::nullopt);
  auto wp = endedWeapon(12, 250.7, 40, 6);
  row->setData(*wp);
  row->setData(*wp);
  EXPECT_EQ(mGoal::getCurValue("wd"), 500);
  EXPECT_EQ(mGoal::getCurValue("ws"), 80);
  EXPECT_EQ(mGoal::getCurValue("wk"), 12);

  // A negative or unbounded total commits nothing, or the largest count.
  row->setData(*endedWeapon(1, -5, 0, 0));
  EXPECT_EQ(mGoal::getCurValue("wd"), 500);
  row->setData(*endedWeapon(1, 1e300, 0, 0));
  EXPECT_EQ(mGoal::getCurValue("wd"), INT32_MAX);
}

}  // namespace
