// The chest screen: the cards and coin base a draw makes, the coins granted as it is built, the
// opening timeline (slots, coin count-up), the skip, the reveal, and the grants on closing; the
// super choice behind the placeholder card; the chest the HUD's free-chest ad opens.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntitySkill.h"
#include "battle_ui/chest/ChestCards.h"
#include "battle_ui/chest/CustomSkillItem2.h"
#include "battle_ui/chest/CustomSkillItemSuper.h"
#include "battle_ui/chest/Panel_baoxiang.h"
#include "battle_ui/chest/Panel_super_select.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/SkillStruct.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/inventory/mItem.h"
#include "tests/battle_ui/shop/ShopFixture.h"

namespace {

using Skills = std::vector<ChestCards::SkillPtr>;

// Looks each id up in the loaded skill tables, so a battle must be started first. Order and
// duplicates are kept, and the result of every lookup is pushed without a check.
Skills skills(const std::vector<std::string>& ids) {
  Skills out;
  for (const auto& id : ids) out.push_back(mgrSkill::getSkill(id));
  return out;
}
// Turns skills back into ids so that whole lists compare in one expectation and a mismatch prints
// readable text. A null entry becomes "null" and a skill without an id "?", so the length and the
// positions still match the list.
std::vector<std::string> ids(const Skills& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(s ? s->id.value_or("?") : "null");
  return out;
}

// Call start() before open(): the cards are looked up in the battle's tables, and holds() and
// heroSkillIds() read the running battle's hero.
class ChestScreen : public shop_test::ShopTest {
 protected:
  // Map 1 with the box coin rate 1.
  void start() { startBattle("1", platform::Json::parse(R"({"map_db": {"1": {"boxCoinRate": 1.0}}})")); }
  // Goes through the same screens.openChest hook that the skill manager offers the game, then
  // waits for the panel to be built. The result can be null, so callers assert it before use.
  std::shared_ptr<Panel_baoxiang> open(const std::vector<std::string>& drawn) {
    mgrSkill::screens.openChest(skills(drawn));
    auto screen = built<Panel_baoxiang>();
    runFrames(2);
    return screen;
  }
  // Slots are found by child name, "icon2" to "icon4" for a three-card chest. A name the layout
  // does not have reads as hidden, so a true result also proves that the slot exists.
  static bool iconShown(Panel_baoxiang& screen, int i) {
    auto* icon = screen.resTransform()->getChild("icon" + std::to_string(i));
    return icon && icon->visible();
  }
  static std::vector<std::string> heroSkillIds() {
    std::vector<std::string> out;
    for (const auto& s : hero().skillList) out.push_back(s->skillId);
    return out;
  }
  static bool holds(const std::string& id) { return hero().containsSkill(id); }
};

TEST_F(ChestScreen, ADrawArrangesItsCardsAndCoinBase) {
  start();
  struct Case {
    std::vector<std::string> drawn;
    std::vector<std::string> cards;
    std::vector<std::string> supers;
    int base;
  } cases[] = {
      // Two supers and a normal skill: the normal one goes by the count rule.
      {{"2001", "5001", "5002"}, {"super_select"}, {"5002", "5001"}, 75},
      // Five with two supers: two normal skills and the placeholder.
      {{"2001", "2002", "5001", "2003", "5002"}, {"2002", "2003", "super_select"}, {"5002", "5001"}, 175},
      {{"2001"}, {"2001"}, {}, 75},
      {{"2001", "2002", "2003", "2004", "9001"}, {"2001", "2002", "2003", "2004", "9001"}, {}, 300},
      {{}, {}, {}, 0},
  };
  // The coin base follows the cards shown, not the skills drawn: the first case draws three but
  // shows one placeholder, hence 75 and not the 175 of three cards. The supers come back in
  // reverse draw order, and 2001 is dropped from the second case to leave three cards.
  for (const auto& c : cases) {
    auto chest = ChestCards::arrange(skills(c.drawn));
    EXPECT_EQ(ids(chest.cards), c.cards) << c.drawn.size();
    EXPECT_EQ(ids(chest.supers), c.supers);
    EXPECT_EQ(chest.coinBase, c.base);
  }
  // A lone super among three sits at 0 or 1, never last.
  std::set<size_t> at;
  // The place is random, so the draw is repeated until both places have surely been seen. With
  // equal chances, forty draws all landing on one place would happen about once in 550 billion
  // runs.
  for (int i = 0; i < 40; ++i) {
    auto chest = ChestCards::arrange(skills({"2001", "5001", "2002"}));
    // Fatal on purpose: the loop below indexes cards 0 to 2.
    ASSERT_EQ(chest.cards.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
      if (chest.cards[k]->id == "5001") at.insert(k);
    EXPECT_TRUE(chest.supers.empty());
  }
  EXPECT_EQ(at, (std::set<size_t>{0, 1}));
  // Rate 1: a one-card chest gives 56 to 94 coins.
  for (int i = 0; i < 200; ++i) {
    // The limits are 75 less and plus a quarter, 56.25 and 93.75, rounded to whole coins.
    const int coins = ChestCards::drawCoins(75);
    EXPECT_GE(coins, 56);
    EXPECT_LE(coins, 94);
  }
}

TEST_F(ChestScreen, AnEmptyDrawLogsClosesAndGrantsNothing) {
  start();
  const int coins = GameManager::totalCoin;
  const auto before = heroSkillIds();
  mgrSkill::screens.openChest({});
  // Half a second at 60 frames a second, so that a panel which opened and closed itself again is
  // gone before the checks.
  runFrames(30);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "宝箱数量异常0"));
  EXPECT_FALSE(isOpen<Panel_baoxiang>());
  EXPECT_FALSE(GameManager::pauseFlag & PauseFlag::OpenBox);
  EXPECT_EQ(GameManager::totalCoin, coins);
  EXPECT_EQ(heroSkillIds(), before);
}

TEST_F(ChestScreen, TheOpeningFillsTheSlotsOnTimeAndCountsTheCoinsUp) {
  start();
  const int coinsBefore = GameManager::totalCoin;
  auto screen = open({"2001", "2002", "2003"});
  ASSERT_TRUE(screen);
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::OpenBox);
  // The coins are granted as the chest is built.
  EXPECT_EQ(GameManager::totalCoin - coinsBefore, screen->awardCoinCount);
  // Three cards have base 175; a quarter either way is 131.25 to 218.75.
  EXPECT_GE(screen->awardCoinCount, 131);
  EXPECT_LE(screen->awardCoinCount, 219);
  EXPECT_EQ(page(*screen, 0), Panel_baoxiang::kClosedPage);
  EXPECT_EQ(screen->textCoinCount->text(), "0");
  // No frames run after this press, so the counter below starts at the tap itself. The wrapper is
  // needed because a fatal failure inside press would only leave press, not this test.
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonOpen, 0));
  // From the tap: 0.2 s, then 10, 10.125 and 10.25 s.
  std::vector<std::string> coinTexts{screen->textCoinCount->text()};
  int frames = 0;
  // Runs to an absolute time since the tap, at 60 frames a second with the fraction cut off: 10.18
  // s is frame 610 and 10.22 s is frame 613, either side of the first slot at 10.2 s, frame 612.
  // Stepping one frame at a time lets every change of the coin text be recorded.
  auto runTo = [&](float seconds) {
    while (frames < static_cast<int>(seconds * 60)) {
      runFrames(1);
      ++frames;
      if (screen->textCoinCount->text() != coinTexts.back()) coinTexts.push_back(screen->textCoinCount->text());
    }
  };
  runTo(10.18f);
  EXPECT_EQ(screen->state, 1);
  EXPECT_EQ(page(*screen, 0), 1);
  EXPECT_FALSE(iconShown(*screen, 2));
  runTo(10.22f);
  EXPECT_TRUE(iconShown(*screen, 2));
  EXPECT_FALSE(iconShown(*screen, 3));
  // Between the second slot at 10.325 s and the third at 10.45 s.
  runTo(10.35f);
  EXPECT_TRUE(iconShown(*screen, 3));
  EXPECT_FALSE(iconShown(*screen, 4));
  EXPECT_EQ(screen->state, 1);
  runTo(10.6f);
  EXPECT_TRUE(iconShown(*screen, 4));
  EXPECT_EQ(screen->state, 2);
  EXPECT_EQ(screen->skillInfo->skillId, "2001");
  // 102 ticks, the last one the full amount.
  EXPECT_EQ(coinTexts.size(), 103u);
  EXPECT_EQ(coinTexts.back(), std::to_string(screen->awardCoinCount));
  // The reveal shows a card every 2 s, then the open button closes.
  runTo(12.6f);
  EXPECT_EQ(screen->skillInfo->skillId, "2002");
  runTo(14.6f);
  EXPECT_EQ(screen->skillInfo->skillId, "2003");
  runTo(17.5f);
  EXPECT_EQ(screen->state, 3);
  EXPECT_EQ(screen->buttonOpen->title(), ObjExtentions::Lang(Panel_baoxiang::kDoneTextId));
  // Unlike the coins, the skills are not granted until the screen closes, even though all three
  // have been revealed.
  EXPECT_FALSE(holds("2001"));
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonOpen, 10));
  EXPECT_FALSE(isOpen<Panel_baoxiang>());
  EXPECT_TRUE(holds("2001") && holds("2002") && holds("2003"));
  EXPECT_FALSE(GameManager::pauseFlag & PauseFlag::OpenBox);
  // The same difference as right after opening, so closing does not pay the coins a second time.
  EXPECT_EQ(GameManager::totalCoin - coinsBefore, screen->awardCoinCount);
}

TEST_F(ChestScreen, ASkipFillsEverySlotWhileOpeningAndShowsTheNextCardWhileRevealing) {
  start();
  auto screen = open({"2001", "2002", "2003"});
  ASSERT_TRUE(screen);
  // Thirty frames are half a second, far from the first slot at 10.2 s, so the icons seen below
  // come from the skip and not from the timeline.
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonOpen, 30));
  EXPECT_EQ(screen->state, 1);
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonJump, 1));
  EXPECT_EQ(screen->state, 2);
  for (int i : {2, 3, 4}) EXPECT_TRUE(iconShown(*screen, i)) << i;
  EXPECT_EQ(screen->textCoinCount->text(), std::to_string(screen->awardCoinCount));
  // A timer left over from the opening would still fire during the reveal.
  EXPECT_TRUE(screen->timerList.empty());
  EXPECT_EQ(screen->skillInfo->skillId, "2001");
  EXPECT_TRUE(screen->skillInfo->visible());
  // In state 2 the same button moves the reveal on by one card instead of ending the opening.
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonJump, 1));
  EXPECT_EQ(screen->skillInfo->skillId, "2002");
  // The level text is the current level (no skill of the chest is granted yet).
  EXPECT_EQ(screen->skillInfo->textLevel->text(), ObjExtentions::Lang("13") + "0");
  EXPECT_TRUE(screen->skillInfo->spriteNew->visible());
}

TEST_F(ChestScreen, TheCloseMessageBeforeOpeningGrantsEveryCard) {
  start();
  auto screen = open({"2001", "2002", "2003"});
  ASSERT_TRUE(screen);
  // The open button was never pressed, so this shows that the grants belong to closing and need
  // neither the opening nor the reveal.
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  runFrames(10);
  EXPECT_FALSE(isOpen<Panel_baoxiang>());
  EXPECT_TRUE(holds("2001") && holds("2002") && holds("2003"));
  EXPECT_FALSE(GameManager::pauseFlag & PauseFlag::OpenBox);
}

TEST_F(ChestScreen, AChestClosingWithNoBattleLeftGrantsNothing) {
  start();
  auto screen = open({"2001"});
  ASSERT_TRUE(screen);
  // The hero goes with the battle, so the close below has nobody to grant to and must still run
  // through to disposal.
  GameManager::destroy();
  screen->close(true);
  runFrames(5);
  EXPECT_TRUE(screen->isDisposed());
}

class SuperChoiceScreen : public ChestScreen {};

TEST_F(SuperChoiceScreen, ThePlaceholderOpensTheChoiceAndOnePickGrantsItWithTheOtherCards) {
  start();
  auto chest = open({"2001", "2002", "5001", "2003", "5002"});
  ASSERT_TRUE(chest);
  EXPECT_EQ(ids(chest->skills), (std::vector<std::string>{"2002", "2003", "super_select"}));
  ASSERT_NO_FATAL_FAILURE(press(chest->buttonOpen, 30));
  // The first jump ends the opening on card 2002, the next shows 2003 and the third reaches the
  // placeholder. The choice must not open before that.
  ASSERT_NO_FATAL_FAILURE(press(chest->buttonJump, 1));
  EXPECT_FALSE(Director::findPanel<Panel_super_select>());
  ASSERT_NO_FATAL_FAILURE(press(chest->buttonJump, 1));
  ASSERT_NO_FATAL_FAILURE(press(chest->buttonJump, 1));
  EXPECT_EQ(chest->skillInfo->skillId, "super_select");
  auto choice = built<Panel_super_select>();
  ASSERT_TRUE(choice);
  runFrames(40);
  EXPECT_EQ(ids(choice->superSkills), (std::vector<std::string>{"5002", "5001"}));
  ASSERT_EQ(choice->skillList->numItems(), 2);
  auto* first = dynamic_cast<CustomSkillItemSuper*>(choice->skillList->getChildAt(0));
  auto* second = dynamic_cast<CustomSkillItemSuper*>(choice->skillList->getChildAt(1));
  ASSERT_TRUE(first && second);
  const auto super = mgrSkill::getSkill("5002");
  // The level is looked up by the skill's group, not by its own id.
  EXPECT_EQ(first->textLevel->text(), ObjExtentions::Lang("13") + std::to_string(hero().getSkillLevel(super->group)));
  EXPECT_TRUE(chest->isLoaded() && !chest->isClosing()) << "the chest stays under the choice";
  // Both picks are made with no frame between them, while the choice is still on screen, so the
  // second has to be refused by the screen's own state.
  first->on_click_buttonSelect();
  second->on_click_buttonSelect();
  runFrames(40);
  EXPECT_TRUE(holds("5002"));
  EXPECT_FALSE(holds("5001"));
  EXPECT_FALSE(holds("super_select"));
  EXPECT_TRUE(holds("2002") && holds("2003"));
  // 2001 was drawn but dropped when the cards were arranged, so it is not granted.
  EXPECT_FALSE(holds("2001"));
  EXPECT_FALSE(isOpen<Panel_super_select>());
  EXPECT_FALSE(isOpen<Panel_baoxiang>());
  EXPECT_FALSE(GameManager::pauseFlag & PauseFlag::OpenBox);
}

}  // namespace

namespace {

class ChestScreenFromTheHud : public shop_test::ShopTest {};

TEST_F(ChestScreenFromTheHud, TheFreeChestAdOnMap1OpensAOneCardChest) {
  // Coin rate 1 again, which the range of 56 to 94 at the end depends on.
  setUpBattle(platform::Json::parse(R"({"map_db": {"1": {"boxCoinRate": 1.0}}})"));
  testing_support::UiDriver::addShippedPackage("icon");
  auto hud = openHud("1");
  platform::GameObject::find("Main")->addComponent<mgrAdv>();
  runFrames(1);
  adShown("free_box");
  auto chest = built<Panel_baoxiang>();
  ASSERT_TRUE(chest);
  EXPECT_EQ(chest->skills.size(), 1u);
  EXPECT_EQ(page(*chest, 0), Panel_baoxiang::kClosedPage);
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::OpenBox);
  EXPECT_GE(chest->awardCoinCount, 56);
  EXPECT_LE(chest->awardCoinCount, 94);
}

}  // namespace
