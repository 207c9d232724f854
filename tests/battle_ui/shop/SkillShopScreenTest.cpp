// The skill shop: prices and buy states of skill cards (owned or too dear is greyed), potion
// prices under the shop tower's level, what a purchase grants, the redraw reward, the empty
// offer, and the battle's end.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/entity/EntityWater.h"
#include "battle_ui/shop/CustomSkillItemBuy.h"
#include "battle_ui/shop/Panel_shop.h"
#include "combat/skill/mgrSkill.h"
#include "combat/tower/SupportTowers.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "tests/battle_ui/shop/ShopFixture.h"

namespace {

// These tests open the skill shop on a chosen offer and follow prices, buy states and purchases on
// its skill and potion tabs. start() patches known skill prices into the configuration; open()
// then writes mgrSkill::shopSkillList, requests the panel and waits out its opening. cards() turns
// the shown list into short strings, so one comparison covers price, order and buy state together.
// Experience in GameManager is the currency, and it must be set before opening where buy states
// matter.
class SkillShopScreen : public shop_test::ShopTest {
 protected:
  // Skill prices of map 201 (column price0); "2004" has none.
  void start() {
    startBattle("201", platform::Json::parse(R"({"skill_db": {
      "2001": {"id": "2001", "price0": 60}, "2002": {"id": "2002", "price0": 30},
      "2003": {"id": "2003", "price0": 100}}})"));
  }
  std::shared_ptr<Panel_shop> open(const std::vector<std::string>& offer) {
    // emplace() leaves an empty list rather than no list, so open({}) means an offer without
    // skills and not an offer still to be drawn.
    mgrSkill::shopSkillList.emplace();
    for (const auto& id : offer) mgrSkill::shopSkillList->push_back(mgrSkill::getSkill(id));
    mgrSkill::alertSkillShopPanel();
    auto screen = built<Panel_shop>();
    runFrames(40);
    return screen;
  }
  // Null for a child that is not a skill card; an index has to lie within the list's children.
  static CustomSkillItemBuy* card(Panel_shop& screen, int i) {
    return dynamic_cast<CustomSkillItemBuy*>(screen.listSkill->getChildAt(i));
  }
  // "id:price" of every card, with "x" for a greyed untouchable buy button.
  static std::vector<std::string> cards(Panel_shop& screen) {
    std::vector<std::string> out;
    for (int i = 0; i < screen.listSkill->numItems(); ++i) {
      auto* c = card(screen, i);
      if (!c) continue;
      // A skill card gives for example "2001:60"; a potion card has no skillId and gives "w1:22".
      // The prefix keeps the two kinds apart.
      std::string s = c->skillId ? *c->skillId : "w" + c->waterId.value_or("?");
      s += ":" + c->buttonBuy->title();
      // Greyed but still touchable is marked "g" instead of "x", so a button that merely looks
      // disabled does not pass for one that is.
      if (c->buttonBuy->grayed()) s += c->buttonBuy->touchable() ? "g" : "x";
      out.push_back(s);
    }
    return out;
  }
};

TEST_F(SkillShopScreen, PricesAndBuyStatesFollowOwnershipAndExperience) {
  start();
  // 150 covers each of the prices 100, 60 and 30 taken alone. The two greyed cards therefore have
  // other causes: "2004" has no price and shows 9999, and "1001" is already owned.
  GameManager::Inst->curExp = 150;
  auto screen = open({"2003", "2001", "2002", "2004", "1001"});
  ASSERT_TRUE(screen);
  EXPECT_FALSE(GameManager::isPause());
  // The hero holds its weapon's skill "1001".
  EXPECT_EQ(cards(*screen), (std::vector<std::string>{"2003:100", "2001:60", "2002:30", "2004:9999x", "1001:100x"}));
  auto* second = card(*screen, 1);
  EXPECT_EQ(second->textLevel->text(), ObjExtentions::Lang("13") + "1");
  EXPECT_TRUE(second->spriteNew->visible());
  EXPECT_FALSE(screen->emptyTip->visible());

  tips.clear();
  ASSERT_NO_FATAL_FAILURE(press(card(*screen, 0)->buttonBuy));
  EXPECT_TRUE(hero().containsSkill("2003"));
  // 150 - 100 = 50, which is below the 60 of "2001" but above the 30 of "2002"; that is why the
  // next comparison greys the one and not the other.
  EXPECT_FLOAT_EQ(GameManager::Inst->curExp, 50);
  EXPECT_EQ(tips, std::vector<std::string>{ObjExtentions::Lang(CustomSkillItemBuy::kBoughtTextId)});
  // Owned, then too dear for the 50 left; the bought skill stays on offer.
  EXPECT_EQ(cards(*screen), (std::vector<std::string>{"2003:100x", "2001:60x", "2002:30", "2004:9999x", "1001:100x"}));
  EXPECT_TRUE(isOpen<Panel_shop>());
}

TEST_F(SkillShopScreen, PotionsArePricedByTheShopTowersLevelAndStartWhenBought) {
  start();
  GameManager::Inst->curExp = 100;
  // Water "1" costs 15: at the shop level's factor 1.5 it costs 22 (cut toward zero).
  auto& water = *db::get_water_db("1");
  water.price = 15;
  // The tower is not passed to the screen. It takes effect through TowerShop::Inst for as long as
  // this pointer keeps it alive.
  auto shop = std::make_shared<TowerShop>();
  auto level = std::make_shared<db_d::building_up_db>();
  level->shopPrice = 1.5f;
  shop->curUpDb = level;
  auto screen = open({"1001"});
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonWater));
  EXPECT_EQ(page(*screen, 0), Panel_shop::kWaterPage);
  // The potion tab reuses listSkill, so after the switch the same list holds the water cards.
  ASSERT_EQ(screen->listSkill->numItems(), static_cast<int>(mgrSkill::shopWaterList->size()));
  auto* potion = card(*screen, 0);
  ASSERT_TRUE(potion && potion->waterId);
  EXPECT_EQ(*potion->waterId, "1");
  EXPECT_EQ(potion->price, 22);
  EXPECT_EQ(potion->textLevel->text(), "");
  ASSERT_NO_FATAL_FAILURE(press(potion->buttonBuy));
  // 15 * 1.5 = 22.5 is cut to 22, and 100 - 22 = 78: the amount paid is the shown price, not the
  // row's 15.
  EXPECT_FLOAT_EQ(GameManager::Inst->curExp, 78);
  ASSERT_EQ(GameManager::Inst->waterList.size(), 1u);
  EXPECT_EQ(GameManager::Inst->waterList.front()->waterId, "1");

  // A shop level without its row prices at the row's own price.
  shop->curUpDb = nullptr;
  // Going to the skill tab and back builds the potion cards again, so the price is worked out anew
  // without the level row.
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonSkill));
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonWater));
  EXPECT_EQ(card(*screen, 0)->price, 15);
  // Dropping the last reference must also clear the static instance, or the next test would price
  // potions by a tower that no longer exists.
  shop.reset();
  EXPECT_EQ(TowerShop::Inst, nullptr);
}

TEST_F(SkillShopScreen, APotionTooDearTipsAndChangesNothing) {
  start();
  // Too little for the first potion. Unlike the skill cards above, the press is expected to get
  // through and be answered with a tip.
  GameManager::Inst->curExp = 10;
  auto screen = open({"1001"});
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonWater));
  tips.clear();
  ASSERT_NO_FATAL_FAILURE(press(card(*screen, 0)->buttonBuy));
  EXPECT_EQ(tips, std::vector<std::string>{ObjExtentions::Lang("21")});
  EXPECT_TRUE(GameManager::Inst->waterList.empty());
  EXPECT_FLOAT_EQ(GameManager::Inst->curExp, 10);
}

TEST_F(SkillShopScreen, TheRedrawRewardOnThePotionTabShowsTheNewSkillOfferOnce) {
  start();
  auto screen = open({"1001"});
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->buttonBuyRetry->visible());
  // The reward arrives while the potion tab is showing, so the return to the skill page can be
  // seen.
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonWater));
  adShown("rnd_skill");
  runFrames(2);
  EXPECT_EQ(page(*screen, 0), Panel_shop::kWaterPage) << "another point's reward is not the shop's";
  adShown(Panel_shop::kRndAdPoint);
  runFrames(2);
  EXPECT_EQ(page(*screen, 0), Panel_shop::kSkillPage);
  EXPECT_FALSE(screen->buttonBuyRetry->visible());
  ASSERT_TRUE(mgrSkill::shopSkillList);
  EXPECT_EQ(screen->listSkill->numItems(), static_cast<int>(mgrSkill::shopSkillList->size()));
  ASSERT_GT(screen->listSkill->numItems(), 0);
  // The first card must carry the first id of the new list; equal counts alone could also come
  // from cards left over from the old offer.
  EXPECT_EQ(card(*screen, 0)->skillId, (*mgrSkill::shopSkillList)[0]->id);
}

TEST_F(SkillShopScreen, AnEmptyOfferShowsTheEmptyTipAndNoRedraw) {
  start();
  auto screen = open({});
  // An empty offer still opens the shop, because the potion tab does not depend on it.
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->emptyTip->visible());
  EXPECT_FALSE(screen->buttonBuyRetry->visible());
  EXPECT_EQ(screen->listSkill->numItems(), 0);
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonWater));
  EXPECT_GT(screen->listSkill->numItems(), 0) << "the potions still sell";
}

TEST_F(SkillShopScreen, TheBattlesEndClosesIt) {
  start();
  auto screen = open({"1001"});
  ASSERT_TRUE(screen);
  // The message is handled at once, but closing takes some frames, hence the wait before the
  // check.
  QFEventDispatcher::DispatchEventImm(MSG::GAME_FINISH);
  runFrames(40);
  EXPECT_FALSE(isOpen<Panel_shop>());
}

}  // namespace
