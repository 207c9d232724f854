// The battle's pause screen: it holds the battle on its own bit until Continue, No or the
// developer entry; giving up ends the battle as lost with no revive offer; the group lists (at
// most six cards, none in climbing tower) and the first controller's page; a switch stores its
// save key and stays as set after the battle resumes.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWeapon.h"
#include "battle_ui/end/Panel_fuhuo.h"
#include "battle_ui/end/Panel_gameover.h"
#include "battle_ui/pause/Panel_zanting.h"
#include "battle_ui/widgets/CustomSettingToggle.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/SkillStruct.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/DebugTap.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/PanelDialog.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using testing_support::UiDriver;

// These tests play a battle with its HUD, open the pause screen through the settings button and
// click its nodes as a player would. Results are read from the screen and from static state such
// as GameManager::pauseFlag, the saved records and mgrSound. Each test calls setUpBattle() first;
// openPause() then builds the HUD if the test has not done so and can be called again in the same
// battle. press() lets frames run after a click, so a close or a follow-up panel has taken effect
// before the next check.
class PauseScreen : public hud_test::HudTest {
 protected:
  // The HUD on map 1 and the pause screen opened from its settings button.
  std::shared_ptr<Panel_zanting> openPause() {
    // Kept in the fixture so that a second openPause() in one test reopens the screen on the same
    // running battle instead of starting another HUD.
    if (!hud) hud = openHud();
    hud->on_click_buttonSetting();
    runFrames(40);
    auto screen = Director::findPanel<Panel_zanting>();
    EXPECT_TRUE(screen && screen->isLoaded());
    return screen;
  }
  // A fatal assertion leaves just this helper, not the test, which is why callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  void press(platform::ui::GObject* node) {
    ASSERT_TRUE(UiDriver::click(node)) << node->name();
    runFrames(30);
  }
  // findPanel can still return a panel that is playing its close animation, so a closing or
  // disposed screen counts as not open here.
  static bool open() {
    auto s = Director::findPanel<Panel_zanting>();
    return s && !s->isDisposed() && !s->isClosing();
  }
  static std::shared_ptr<EntityWeapon> weapon(int group) {
    auto w = std::make_shared<EntityWeapon>();
    w->weaponDb = std::make_shared<db_d::weapon_db>();
    w->weaponDb->skillGroup = group;
    return w;
  }
  // The id is built from the group, so item(9) twice gives two skills that are both "s9"; the
  // group list must fold them into one card.
  static std::shared_ptr<EntitySkill> item(int group, bool repeat = false) {
    auto data = std::make_shared<SkillStruct::sSkill>();
    data->group = group;
    data->type = SkillStruct::SkillType::物品;
    data->bRepeat = repeat;
    return std::make_shared<EntitySkill>("s" + std::to_string(group), data);
  }

  std::shared_ptr<PanelGame> hud;
  int debugPanels = 0;
};

TEST_F(PauseScreen, OpeningAndContinuingLeavesThePauseBitsAsBefore) {
  setUpBattle();
  hud = openHud();
  // A second reason to pause is set beforehand. If the screen cleared the whole flag on closing
  // instead of its own bit, the comparison with `before` would fail.
  GameManager::pause(PauseFlag::free_box);
  const int before = GameManager::pauseFlag;
  auto screen = openPause();
  EXPECT_EQ(GameManager::pauseFlag, before | PauseFlag::zan_ting);
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonContinue));
  EXPECT_FALSE(open());
  EXPECT_EQ(GameManager::pauseFlag, before);
  GameManager::resume(PauseFlag::free_box);

  // No on the give-up question resumes as well.
  screen = openPause();
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonBack));
  auto dialog = Director::findPanel<PanelDialog>();
  ASSERT_TRUE(dialog);
  // The same dialog class can serve other questions, so the text is checked to be the give-up one
  // before No is pressed.
  EXPECT_EQ(dialog->text_desc->text(), ObjExtentions::Lang(Panel_zanting::kGiveUpTextId));
  ASSERT_NO_FATAL_FAILURE(press(dialog->button_no));
  EXPECT_FALSE(open());
  EXPECT_EQ(GameManager::pauseFlag, 0);
  EXPECT_TRUE(GameManager::isStart);
}

TEST_F(PauseScreen, GivingUpWithRevivesLeftOpensTheLoseScreenWithoutARevive) {
  setUpBattle();
  // With revives left, an ordinary death could still offer one; the count makes sure it is the
  // giving up that skips Panel_fuhuo, not an empty stock.
  GameManager::adRevieveCount = 2;
  auto screen = openPause();
  GameManager::Inst->hero->reviveValue = 1;
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonBack));
  auto dialog = Director::findPanel<PanelDialog>();
  ASSERT_TRUE(dialog);
  ASSERT_NO_FATAL_FAILURE(press(dialog->button_yes));
  EXPECT_FALSE(open());
  EXPECT_EQ(Director::findPanel<Panel_fuhuo>(), nullptr);
  auto over = Director::findPanel<Panel_gameover>();
  ASSERT_TRUE(over);
  runFrames(40);
  EXPECT_FALSE(over->success());
  EXPECT_TRUE(over->titleLose->visible());
  // Giving up drops the two remaining ad revives to zero.
  EXPECT_EQ(GameManager::adRevieveCount, 0);
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::zan_ting) << "the battle is over: its bit stays";
}

TEST_F(PauseScreen, GroupListsShowAtMostSixCardsAndTheItemPageOnlyWithAnItemGroup) {
  setUpBattle();
  hud = openHud();
  auto& hero = *GameManager::Inst->hero;
  // The hero's own lists are copied here and put back at the end, so the battle is torn down with
  // the equipment it started with.
  const auto weapons = hero.weaponList;
  const auto skills = hero.skillList;
  hero.weaponList.clear();
  hero.skillList.clear();
  // Eight weapons in seven distinct groups: the repeated 1 folds into its first card, and 7, the
  // seventh group, falls past the limit of six.
  for (int g : {1, 2, 1, 3, 4, 5, 6, 7}) hero.weaponList.push_back(weapon(g));
  hero.skillList = {item(8, true)};  // repeatable: no card
  auto screen = openPause();
  EXPECT_EQ(screen->weaponGroups, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(screen->listWeapon->numItems(), 6);
  EXPECT_EQ(screen->listItem->numItems(), 0);
  // Page 0 goes with an empty item list; page 1 is expected below once an item group exists.
  EXPECT_EQ(screen->resTransform()->getControllerAt(0)->selectedIndex(), 0);
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonContinue));

  // The repeatable 8 is dropped, the two 9s become one, and 4 stays behind 9: groups keep the
  // order in which they are first met and are not sorted.
  hero.skillList = {item(8, true), item(9), item(9), item(4)};
  screen = openPause();
  EXPECT_EQ(screen->itemGroups, (std::vector<int>{9, 4}));
  EXPECT_EQ(screen->listItem->numItems(), 2);
  EXPECT_EQ(screen->resTransform()->getControllerAt(0)->selectedIndex(), 1);
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonContinue));
  hero.weaponList = weapons;
  hero.skillList = skills;
}

TEST_F(PauseScreen, ClimbingTowerShowsNoGroupLists) {
  setUpBattle();
  hud = openHud();
  // The flag is static and would carry over into later tests, so it is set just around the
  // opening. The lists are checked after the reset, which means their visibility was settled while
  // the screen opened.
  GameManager::isPaTaMode = true;
  auto screen = openPause();
  GameManager::isPaTaMode = false;
  EXPECT_FALSE(screen->listWeapon->visible());
  EXPECT_FALSE(screen->listItem->visible());
}

TEST_F(PauseScreen, MusicOffStoresItsKeyAndStaysOffAfterTheBattleResumes) {
  setUpBattle();
  auto screen = openPause();
  ASSERT_TRUE(screen->buttonMusic->selected());
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonMusic));
  // The fallback "" differs from "0", so a key that was not written fails the check too.
  EXPECT_EQ(FileRecord::getData("music").value_or(""), "0");
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonContinue));
  // The extra frames give the resumed battle time to run; a resume that switched the music on
  // again would show up here.
  runFrames(60);
  EXPECT_FALSE(mgrSound::musicEnabled());
  screen = openPause();
  EXPECT_FALSE(screen->buttonMusic->selected());
  EXPECT_FALSE(screen->buttonVideoRecord->visible()) << "the channel does not record";
}

TEST_F(PauseScreen, TheFifthTapOnTheHiddenNodeOpensTheDeveloperPanelAndResumes) {
  setUpBattle();
  // The hook is replaced by a counter, so the test sees that the developer entry was asked for
  // without needing the panel itself.
  DebugTap::openDebugMain = [this] { ++debugPanels; };
  auto screen = openPause();
  // One tap short of the count, four when it is five. Each press is followed by 30 frames, so the
  // taps add up even when they are spread out in time.
  for (int i = 0; i < DebugTap::debugTapCount - 1; ++i) ASSERT_NO_FATAL_FAILURE(press(screen->debugNode));
  EXPECT_EQ(debugPanels, 0);
  EXPECT_TRUE(open());
  ASSERT_NO_FATAL_FAILURE(press(screen->debugNode));
  EXPECT_EQ(debugPanels, 1);
  EXPECT_FALSE(open());
  // The developer entry leaves by the same way as Continue: the screen's bit must be gone, or the
  // battle would stand still behind the panel.
  EXPECT_EQ(GameManager::pauseFlag, 0);
}

}  // namespace
