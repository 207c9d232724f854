// The HUD's counter bars: the gem text and fill, rewriting on each change of either whole part,
// the item state and its end, and an item the battle does not hold.
#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle_ui/widgets/CustomCounterBar.h"
#include "framework/core/MSG.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/UIPackage.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// Each test builds a bar of its own outside the HUD panel, so a text changes only when the test
// calls onUpdate, setItem or dispatches the item message itself.
class CounterBars : public hud_test::HudTest {
 protected:
  // The package goes in first because the URL is looked up among the loaded ones. The cast yields
  // null for an object of another class, and EXPECT is used since ASSERT cannot return from a
  // function with a result.
  std::shared_ptr<CustomCounterBar> makeBar() {
    testing_support::UiDriver::addShippedPackage("main");
    auto bar = std::dynamic_pointer_cast<CustomCounterBar>(
        platform::ui::UIPackage::createObjectFromURL(CustomCounterBar::URL));
    EXPECT_NE(bar, nullptr);
    return bar;
  }
  static std::string textOf(CustomCounterBar& bar) { return bar.textCoinCount->text(); }
};

TEST_F(CounterBars, GemsShowWholePartsAndTheFillTowardTheNextGem) {
  setUpBattle();
  auto bar = makeBar();
  bar->setIcon(CustomCounterBar::State::Gem);
  struct Case {
    float gems, cap;
    const char* text;
    float fill;
  };
  // The fill is the fraction of the gems, 5.4 giving 0.4, except at the cap, where 10 of 10 is
  // full rather than empty. One bar runs through all rows, so their order matters: from 6.1 of 10
  // onwards each sum floors to 16, and a key made from that sum would leave the text at "6/10".
  const Case cases[] = {
      {5.4f, 10, "5/10", 0.4f}, {10, 10, "10/10", 1}, {5.9f, 10, "5/10", 0.9f}, {6.1f, 10, "6/10", 0.1f},
      // Gems and a fractional cap: the key of the whole parts changes although floor(gems + cap) does not.
      {5.6f, 10.5f, "5/10", 0.6f}, {6.0f, 10.5f, "6/10", 0}, {7.2f, 9.0f, "7/9", 0.2f},
  };
  for (const auto& c : cases) {
    GameManager::curDiamond = c.gems;
    GameManager::curMaxDiamond = c.cap;
    bar->onUpdate();
    EXPECT_EQ(textOf(*bar), c.text) << c.gems << " of " << c.cap;
    EXPECT_NEAR(bar->spriteResBar->fillAmount(), c.fill, 1e-4) << c.gems << " of " << c.cap;
  }
}

TEST_F(CounterBars, TotalsAreWrittenOnlyWhenTheNumberChanges) {
  setUpBattle();
  auto bar = makeBar();
  EXPECT_EQ(bar->state, CustomCounterBar::State::Coin);
  GameManager::totalCoin = 12;
  bar->onUpdate();
  EXPECT_EQ(textOf(*bar), "12");
  EXPECT_EQ(bar->intValue(), 12);
  bar->setIcon(CustomCounterBar::State::Exp);
  EXPECT_EQ(bar->getControllerAt(0)->selectedIndex(), 2);
  GameManager::curExp = 7.9f;
  bar->onUpdate();
  EXPECT_EQ(textOf(*bar), "7");
  // A marker text shows whether onUpdate writes: curExp is still 7.9, so "x" has to survive.
  bar->textCoinCount->setText("x");
  bar->onUpdate();
  EXPECT_EQ(textOf(*bar), "x");
}

TEST_F(CounterBars, ItemStateFollowsTheBattleUntilTheGemStateReplacesIt) {
  setUpBattle();
  compose::BattleStart s;
  ASSERT_TRUE(compose::prepareBattle(s));
  auto bar = makeBar();
  bar->setIcon(CustomCounterBar::State::Kill);
  GameManager::Inst->item_date["2"] = 4;
  bar->setItem("2");
  EXPECT_EQ(bar->state, CustomCounterBar::State::Item);
  EXPECT_EQ(bar->getControllerAt(0)->selectedIndex(), 1);
  EXPECT_EQ(textOf(*bar), "4");
  // No onUpdate follows, so the message alone must bring the 9 into the text.
  GameManager::Inst->item_date["2"] = 9;
  QFEventDispatcher::DispatchEventImm(MSG::GAME_ITEM_CHANGE);
  EXPECT_EQ(textOf(*bar), "9");

  bar->setIcon(CustomCounterBar::State::Gem);
  // The Gem state has dropped the item, so the 20 must not show. The 9 remains only because
  // nothing has called onUpdate since.
  GameManager::Inst->item_date["2"] = 20;
  QFEventDispatcher::DispatchEventImm(MSG::GAME_ITEM_CHANGE);
  EXPECT_EQ(textOf(*bar), "9");
  EXPECT_TRUE(bar->itemId.empty());

  // An item the battle does not hold.
  bar->setItem("no_such_item");
  // A missing item reads as zero and replaces the old "9" instead of leaving it there.
  EXPECT_EQ(textOf(*bar), "0");
}

}  // namespace
