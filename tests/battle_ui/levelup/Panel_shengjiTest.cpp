// The level-up screen: its layouts with and without the native ad cell, the free reroll and skip
// with their counts, the ad reroll and take-all rewards, climbing-tower battles, and the cards.
#include <gtest/gtest.h>

#include "battle/controller/PauseFlag.h"
#include "battle_ui/levelup/CustomSkillItem.h"
#include "battle_ui/levelup/Panel_miji.h"
#include "channel/ads/mgrAdv.h"
#include "combat/skill/mgrSkill.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "tests/battle_ui/levelup/LevelUpFixture.h"
#include "tests/support/UiDriver.h"

using testing_support::UiDriver;

namespace {

// Opens the level-up screen on chosen ids and compares its page, cards, counters and grants with
// the hero and the skill catalogue. Three ids may get the native ad cell in front, which moves the
// skill cards up by one index; tests that need plain indexes offer four ids or set the ad ratios
// to zero before opening. Ad results are not played but posted as messages through adShown, and
// the screen answers them at once. Closing takes frames, so the tests run some before they ask
// whether the screen is gone, and a second screen is opened only after the first has closed.
class LevelUpScreen : public levelup_test::LevelUpTest {};

TEST_F(LevelUpScreen, FourIdsShowFourCardsOnTheFourCellPageWithoutTheAdCell) {
  startBattle();
  // The native ad point is active, so the missing ad cell is due to the four ids and not to the ad
  // settings.
  ASSERT_TRUE(mgrAdv::checkActive(Panel_shengji::kNativeAdPoint));
  auto screen = open({"1002", "2001", "2002", "2003"});
  EXPECT_FALSE(screen->bAdv);
  // Page 1 has four cells and page 0 three; three ids behind an ad cell also fill four cells and
  // take page 1.
  EXPECT_EQ(page(*screen, 0), 1);
  EXPECT_EQ(cards(*screen), (std::vector<std::string>{"1002", "2001", "2002", "2003"}));
  // The four-cell layout holds the four cards side by side on the screen.
  auto* last = card(*screen, 3);
  EXPECT_GT(last->x(), card(*screen, 2)->x());
  // A card's position is relative to the list and the list's to the screen, so the right edges are
  // checked in two steps.
  EXPECT_LE(last->x() + last->width(), screen->listSkill->width());
  EXPECT_LE(screen->listSkill->x() + screen->listSkill->width(), screen->resTransform()->width());
}

TEST_F(LevelUpScreen, ThreeIdsStandBehindTheAdCellUntilItsAdEnds) {
  struct Case {
    const char* what;
    // The two endings carry different payloads: a failed show sends AdvUserData, a closed native
    // ad only the point's name as a string.
    std::function<void()> end;
  };
  const Case cases[] = {
      {"show failed", [] { adShown(MSG::ADV_SHOW_FAIL, Panel_shengji::kNativeAdPoint); }},
      {"native closed",
       [] { QFEventDispatcher::DispatchEventImm(MSG::ADV_CLOSE_NATIVE, std::string(Panel_shengji::kNativeAdPoint)); }},
  };
  startBattle();
  for (const auto& c : cases) {
    auto screen = open({"1002", "2001", "2002"});
    EXPECT_TRUE(screen->bAdv) << c.what;
    EXPECT_EQ(page(*screen, 0), 1) << c.what;
    EXPECT_EQ(cards(*screen), (std::vector<std::string>{"ad", "1002", "2001", "2002"})) << c.what;
    // Without content the ad cell takes no place; with it, it shows, grants nothing and keeps
    // the screen.
    EXPECT_FALSE(card(*screen, 0)->visible()) << c.what;
    NativeAdvLoadedData loaded{mgrAdv::NativeData{"", "desc", "title", ""},
                               AdvUserData{Panel_shengji::kNativeAdPoint, std::nullopt, false}};
    // The dispatch is immediate, so the cell's visibility can be read on the next line without
    // running a frame.
    QFEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, loaded);
    EXPECT_TRUE(card(*screen, 0)->visible()) << c.what;
    const auto owned = heroSkillIds();
    ASSERT_TRUE(UiDriver::click(card(*screen, 0)));
    runFrames(2);
    EXPECT_EQ(heroSkillIds(), owned) << c.what;
    EXPECT_FALSE(closed(screen)) << c.what;
    // Another point's failure changes nothing.
    adShown(MSG::ADV_SHOW_FAIL, Panel_shengji::kRndAdPoint);
    EXPECT_TRUE(screen->bAdv) << c.what;

    c.end();
    EXPECT_FALSE(screen->bAdv) << c.what;
    // The page stays at 1 although three cards are left; only a screen opened without the ad cell
    // takes page 0.
    EXPECT_EQ(page(*screen, 0), 1) << c.what;
    EXPECT_EQ(cards(*screen), (std::vector<std::string>{"1002", "2001", "2002"})) << c.what;
    screen->close(true);
    runFrames(1);
  }
}

TEST_F(LevelUpScreen, ThreeIdsWithoutTheAdCellTakeTheThreeCellPage) {
  startBattle();
  // A zero ratio in all ten entries keeps the ad cell away whichever entry the point reads. It has
  // to be in place before the screen opens.
  db::vex_db::ad_embedded_ratios = std::vector<int>(10, 0);
  mgrAdv::hotfixVex();
  auto screen = open({"1002", "2001", "2002"});
  EXPECT_FALSE(screen->bAdv);
  EXPECT_EQ(page(*screen, 0), 0);
  EXPECT_EQ(cards(*screen), (std::vector<std::string>{"1002", "2001", "2002"}));
}

TEST_F(LevelUpScreen, AFreeRerollReplacesTheOfferAndTheLastOneHidesItsButton) {
  startBattle();
  hero().reselectValue = 1;
  // Skill 2004 belongs to another map: no draw on this map brings it back.
  auto screen = open({"2004", "2004", "2004", "2004"});
  EXPECT_TRUE(screen->buttonRetry->visible());
  EXPECT_EQ(screen->textRetryCount->text(), platform::codec::formatText(ObjExtentions::Lang("19"), 1));
  ASSERT_TRUE(UiDriver::click(screen->buttonRetry));
  const auto shown = cards(*screen);
  // The cards are compared with the screen's own list, so a reroll that changed only one of the
  // two would fail.
  EXPECT_EQ(shown, screen->skillIdList);
  EXPECT_FALSE(shown.empty());
  // The drawn ids are not fixed, so only their limits are checked: one to four cards, none of them
  // 2004.
  EXPECT_LE(shown.size(), 4u);
  for (const auto& id : shown) EXPECT_NE(id, "2004");
  EXPECT_EQ(hero().reselectValue, 0);
  EXPECT_FALSE(screen->buttonRetry->visible());
  EXPECT_FALSE(screen->textRetryCount->visible());
  EXPECT_FALSE(closed(screen));
}

TEST_F(LevelUpScreen, ASkipClosesWithoutAGrantAndTheNextScreenHidesTheSkip) {
  startBattle();
  hero().jumpValue = 1;
  const auto owned = heroSkillIds();
  auto screen = open({"1002", "2001", "2002"});
  EXPECT_TRUE(screen->buttonJump->visible());
  EXPECT_EQ(screen->textJumpCount->text(), platform::codec::formatText(ObjExtentions::Lang("19"), 1));
  ASSERT_TRUE(UiDriver::click(screen->buttonJump));
  runFrames(2);
  EXPECT_TRUE(closed(screen));
  EXPECT_EQ(hero().jumpValue, 0);
  EXPECT_EQ(heroSkillIds(), owned);

  // The count lives on the hero and not on the screen, so the skip spent above is still missing
  // here.
  auto next = open({"1002", "2001", "2002"});
  EXPECT_FALSE(next->buttonJump->visible());
  EXPECT_FALSE(next->textJumpCount->visible());
}

TEST_F(LevelUpScreen, TheAdRerollIsWonOncePerScreen) {
  startBattle();
  auto screen = open({"2004", "2004", "2004"});
  ASSERT_TRUE(screen->buttonRndAgain->visible());
  // A failed or cancelled ad changes nothing.
  adShown(MSG::ADV_SHOW_FAIL, Panel_shengji::kRndAdPoint);
  EXPECT_TRUE(screen->buttonRndAgain->visible());
  EXPECT_EQ(screen->skillIdList, (std::vector<std::string>{"2004", "2004", "2004"}));

  adShown(MSG::ADV_SHOW_SUC, Panel_shengji::kRndAdPoint);
  // The offer held nothing but 2004, which no draw on this map returns, so a successful reroll
  // must change the list.
  EXPECT_NE(screen->skillIdList, (std::vector<std::string>{"2004", "2004", "2004"}));
  EXPECT_FALSE(screen->buttonRndAgain->visible());
  // The button hides while its ad point stays active: the limit belongs to the screen, which is
  // why the next screen shows the button again.
  EXPECT_TRUE(mgrAdv::getActive(Panel_shengji::kRndAdPoint));
  EXPECT_FALSE(closed(screen));
  // An unknown point's reward is ignored.
  const auto offer = screen->skillIdList;
  adShown(MSG::ADV_SHOW_SUC, "speed_x2");
  EXPECT_EQ(screen->skillIdList, offer);
  screen->close(true);
  runFrames(1);

  auto next = open({"1002", "2001", "2002"});
  EXPECT_TRUE(next->buttonRndAgain->visible());
}

TEST_F(LevelUpScreen, TakeAllGrantsEveryOfferedIdInListOrderAndCloses) {
  startBattle();
  // The ids are out of numerical order, so granting them sorted would fail the checks below.
  auto screen = open({"2002", "9001", "2001"});
  ASSERT_TRUE(screen->buttonGetAll->visible());
  const auto before = heroSkillIds();
  const auto used = mgrSkill::skillUseState;
  adShown(MSG::ADV_SHOW_SUC, Panel_shengji::kGetAllAdPoint);
  runFrames(2);
  // The repeatable 9001 is used up when granted: the groups taken show the order.
  auto expected = before;
  for (const char* id : {"2002", "2001"}) expected.push_back(id);
  EXPECT_EQ(heroSkillIds(), expected);
  auto groups = used;
  // 2002 is of group 21, 9001 of group 90 and 2001 of group 20, so the groups are appended in the
  // order of the offer. Group 90 is the only trace of 9001, which does not stay in the hero's
  // skill list.
  for (int g : {21, 90, 20}) groups.push_back(g);
  EXPECT_EQ(mgrSkill::skillUseState, groups);
  EXPECT_TRUE(closed(screen));
}

TEST_F(LevelUpScreen, ClosesWithItsRecipesWhenTheBattleFinishesAndGrantsNothingWithoutABattle) {
  startBattle();
  auto screen = open({"1002", "2001", "2002"});
  ASSERT_TRUE(UiDriver::click(screen->buttonSuper));
  // The panel is looked up before isLoaded is called, since there is none until it opens. The wait
  // may also end after 120 frames without one, hence the assertion that follows.
  platform::Frame::runUntil([] { return Director::findPanel<Panel_miji>() && Director::findPanel<Panel_miji>()->isLoaded(); }, 120);
  ASSERT_NE(Director::findPanel<Panel_miji>(), nullptr);
  // The result screen's order: the battle goes, then the two messages.
  GameManager::destroy();
  ASSERT_EQ(GameManager::Inst, nullptr);
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  runFrames(2);
  EXPECT_FALSE(closed(screen)) << "the screen's own closing message does not close it";
  QFEventDispatcher::DispatchEventImm(MSG::GAME_FINISH);
  runFrames(40);
  EXPECT_TRUE(closed(screen));
  EXPECT_EQ(Director::findPanel<Panel_miji>(), nullptr);
  // The pause flag is static and outlives the battle, so the screen has to clear its bit even with
  // GameManager::Inst null.
  EXPECT_EQ(GameManager::pauseFlag & PauseFlag::sheng_ji, 0);

  // Screens left without a battle: a card tap and a take-all grant nothing and close.
  auto tapped = open({"1002", "2001", "2002"});
  // Card 1 holds a skill with or without an ad cell at 0, and a tap on the ad cell would not close
  // the screen. Only closing is checked in these two cases, because hero() dereferences the null
  // GameManager::Inst.
  ASSERT_TRUE(UiDriver::click(card(*tapped, 1)));
  runFrames(2);
  EXPECT_TRUE(closed(tapped));
  auto all = open({"1002", "2001", "2002"});
  adShown(MSG::ADV_SHOW_SUC, Panel_shengji::kGetAllAdPoint);
  runFrames(2);
  EXPECT_TRUE(closed(all));
}

TEST_F(LevelUpScreen, ClimbingTowerHasNoTakeAllNoOwnedListsAndNoLevelTexts) {
  startBattle();
  GameManager::isPaTaMode = true;
  // The take-all point is active, so its button is hidden by the climbing-tower mode alone.
  ASSERT_TRUE(mgrAdv::getActive(Panel_shengji::kGetAllAdPoint));
  auto screen = open({"1002", "2001", "2002"});
  EXPECT_FALSE(screen->buttonGetAll->visible());
  EXPECT_FALSE(screen->listWeapon->visible());
  EXPECT_FALSE(screen->listItem->visible());
  EXPECT_FALSE(screen->spriteListBg->visible());
  // The loop starts at 1 to pass over the ad cell that stands before the three skill cards.
  for (int i = 1; i < screen->listSkill->numItems(); ++i) EXPECT_EQ(card(*screen, i)->textLevel->text(), "") << i;
  // The mode flag is static, so the test sets it back itself.
  GameManager::isPaTaMode = false;
}

TEST_F(LevelUpScreen, OwnedGroupsListWeaponAndItemGroupsOnce) {
  startBattle();
  // The hero's start skill gives weapon 1 (group 1); item groups leave out repeatables.
  for (const char* id : {"2001", "2001", "9001", "2002"}) hero().addSkill(id);
  auto screen = open({"1002", "2001", "2002"});
  EXPECT_EQ(screen->weaponGroups, std::vector<int>{1});
  // 2001 was added twice but its group 20 is listed once, 2002 gives 21, and the repeatable 9001
  // leaves no group 90.
  EXPECT_EQ(screen->itemGroups, (std::vector<int>{20, 21}));
  EXPECT_EQ(screen->listItem->numItems(), 2);
  EXPECT_TRUE(screen->buttonSuper->visible());
}

TEST_F(LevelUpScreen, TheSuperButtonHidesWithoutARecipeForTheMap) {
  // The patch moves recipe 1 to map 2 while the battle runs on map 1, which leaves no recipe to
  // show.
  startBattle(platform::Json::parse(R"({"super_group_db": {"1": {"includeMap": ["2"]}}})"));
  auto screen = open({"1002", "2001", "2002"});
  EXPECT_FALSE(screen->buttonSuper->visible());
}

TEST_F(LevelUpScreen, TappingACardGrantsItsSkillAndCloses) {
  startBattle();
  // Without the ad cell the card index equals the offer index, so card 1 below is 2001.
  db::vex_db::ad_embedded_ratios = std::vector<int>(10, 0);
  mgrAdv::hotfixVex();
  auto screen = open({"1002", "2001", "2002"});
  const auto before = heroSkillIds();
  ASSERT_TRUE(UiDriver::click(card(*screen, 1)));
  runFrames(2);
  auto expected = before;
  expected.push_back("2001");
  EXPECT_EQ(heroSkillIds(), expected);
  EXPECT_TRUE(closed(screen));
}

// ---- the cards

TEST_F(LevelUpScreen, ACardOfAGroupAtLevelTwoReadsLevelThreeWithoutMarkOrHint) {
  startBattle();
  hero().addSkill("1002");  // with the start skill 1001: group 1 at level 2
  // Four ids keep the ad cell away, so cards 0 to 3 follow the offer.
  auto screen = open({"1003", "2001", "9001", "2002"});
  auto* weapon = card(*screen, 0);
  // The card shows the level the tap would give: group 1 stands at 2, so it reads 3.
  EXPECT_EQ(weapon->textLevel->text(), ObjExtentions::Lang("13") + "3");
  EXPECT_FALSE(weapon->spriteNew->visible());
  EXPECT_FALSE(weapon->groupSuper->visible());
  EXPECT_TRUE(weapon->groupBase->visible());
  EXPECT_FALSE(weapon->comNativeAd->visible());
  EXPECT_EQ(weapon->textName->color(), (platform::Color{0, 0.8f, 1}));
  EXPECT_EQ(weapon->textName->text(), ObjExtentions::Lang("skill_name_1003"));

  // A first skill of group 20, half of the recipe whose other half (group 1) the hero holds.
  auto* item = card(*screen, 1);
  EXPECT_EQ(item->textLevel->text(), ObjExtentions::Lang("13") + "1");
  EXPECT_TRUE(item->spriteNew->visible());
  EXPECT_TRUE(item->groupSuper->visible());
  // The hint shows the icon of the recipe's other half, group 1, and not that of the card's own
  // group 20.
  EXPECT_EQ(item->spriteIconSuper->url(), mgrSkill::getOne(1)->icon);
  // A repeatable: no level, no mark, no hint.
  auto* repeat = card(*screen, 2);
  EXPECT_EQ(repeat->textLevel->text(), "");
  EXPECT_FALSE(repeat->spriteNew->visible());
  EXPECT_FALSE(repeat->groupSuper->visible());
  // A first skill of a group in no recipe: the mark, no hint.
  auto* plain = card(*screen, 3);
  EXPECT_TRUE(plain->spriteNew->visible());
  EXPECT_FALSE(plain->groupSuper->visible());
}

TEST_F(LevelUpScreen, ATowerSkillNameIsOrange) {
  startBattle();
  // This changes the catalogue's own entry, so it must come before the screen opens and fills its
  // cards.
  mgrSkill::getSkill("2003")->includeTower = {"3001"};
  auto screen = open({"2003", "2001", "2002"});
  // The ad cell stands at 0, so the first id, 2003, is card 1.
  EXPECT_EQ(card(*screen, 1)->textName->color(), (platform::Color{1, 0.6f, 0}));
}

}  // namespace
