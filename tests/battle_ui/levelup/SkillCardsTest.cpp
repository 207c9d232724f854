// The info cards: super recipe rows (secret ingredients on map "4"), the recipes screen, and the
// owned-group card.
#include <gtest/gtest.h>

#include "battle_ui/levelup/CustomMiJiItem.h"
#include "battle_ui/levelup/CustomSKillDetailItem.h"
#include "battle_ui/levelup/Panel_miji.h"
#include "combat/skill/mgrSkill.h"
#include "framework/data/GConst.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/UIPackage.h"
#include "tests/battle_ui/levelup/LevelUpFixture.h"
#include "tests/support/UiDriver.h"

using testing_support::UiDriver;

namespace {

// Fills the info cards with catalogue data and compares their texts and icon urls with the skill
// groups they stand for. Recipe rows and the group card are built on their own through make, while
// the recipes screen is reached by its button on an open level-up screen. What a card shows
// depends on static state, namely the map id, the used groups and the developer switch, so the
// tests set that state before each setData and undo what would colour a later check.
class SkillCards : public levelup_test::LevelUpTest {
 protected:
  // Builds a card of type T without a screen around it. The package is added first because the
  // object is created from T's URL in it; the cast gives null if the URL yields another class,
  // which fails the check.
  template <class T>
  std::shared_ptr<T> make() {
    UiDriver::addShippedPackage("main");
    auto w = std::dynamic_pointer_cast<T>(platform::ui::UIPackage::createObjectFromURL(T::URL));
    EXPECT_TRUE(w && w->exportsBound());
    return w;
  }
  static std::string nameOf(int group) { return ObjExtentions::Lang(mgrSkill::getOne(group)->name); }
};

TEST_F(SkillCards, OnMapFourARecipeShowsItsIngredientsOnlyOnceTheSuperWasUsed) {
  startBattle();
  auto row = make<CustomMiJiItem>();
  const auto recipe = *db::get_super_group_db("1");
  // The text of a row not yet filled serves as the measure for hidden ingredients, so it is taken
  // before the first setData.
  const std::string hidden = row->text1->text();
  GameManager::setMapId("4");
  row->setData(recipe);
  EXPECT_EQ(row->text1->text(), hidden);
  EXPECT_EQ(row->text2->text(), hidden);
  // The result is named even while both ingredients are hidden.
  EXPECT_EQ(row->text3->text(), nameOf(50));

  // The developer switch shows them.
  GConst::daren_mode = true;
  // A new row starts with the hidden text, so the name can only come from this setData.
  auto dev = make<CustomMiJiItem>();
  dev->setData(recipe);
  EXPECT_EQ(dev->text1->text(), nameOf(1));
  // The switch goes off before the next check; left on, it would show the ingredients whether or
  // not the super was used.
  GConst::daren_mode = false;

  // Group 50 is the recipe's result, and marking it used is what uncovers groups 1 and 20 on map
  // 4.
  mgrSkill::useSkill(50);
  row->setData(recipe);
  EXPECT_EQ(row->text1->text(), nameOf(1));
  EXPECT_EQ(row->spriteIcon1->url(), mgrSkill::getOne(1)->icon);
  EXPECT_EQ(row->text2->text(), nameOf(20));
  EXPECT_EQ(row->spriteIcon2->url(), mgrSkill::getOne(20)->icon);

  // Any other map shows them whether or not the super was used.
  GameManager::setMapId("1");
  // Forgetting that group 50 was used leaves the map as the only reason for the names to show.
  mgrSkill::skillUseState.clear();
  auto other = make<CustomMiJiItem>();
  other->setData(recipe);
  EXPECT_EQ(other->text2->text(), nameOf(20));
}

TEST_F(SkillCards, TheResultTakesTheCataloguesIconAndNameUnlessTheRecipeNamesThem) {
  startBattle();
  auto row = make<CustomMiJiItem>();
  // This is a copy, so the icon and name set below do not reach the table.
  auto recipe = *db::get_super_group_db("1");
  row->setData(recipe);
  EXPECT_EQ(row->spriteIcon3->url(), mgrSkill::getOne(50)->icon);
  EXPECT_EQ(row->text3->text(), nameOf(50));
  recipe.finalIcon = "ui://icon/item_1";
  recipe.finalName = "skill_name_5002";
  row->setData(recipe);
  EXPECT_EQ(row->spriteIcon3->url(), "ui://icon/item_1");
  EXPECT_EQ(row->text3->text(), ObjExtentions::Lang("skill_name_5002"));
}

TEST_F(SkillCards, TheRecipesScreenListsTheMapsRecipesAndGoesBack) {
  startBattle(platform::Json::parse(R"({"super_group_db": {
    "2": {"id": "2", "group1": 20, "group2": 21, "finalGroup": 50, "includeMap": ["1"]},
    "3": {"id": "3", "group1": 21, "group2": 22, "finalGroup": 50, "includeMap": ["2"]}}})"));
  auto levelUp = open({"1002", "2001", "2002"});
  ASSERT_TRUE(UiDriver::click(levelUp->buttonSuper));
  platform::Frame::runUntil([] { return Director::findPanel<Panel_miji>() && Director::findPanel<Panel_miji>()->isLoaded(); }, 120);
  auto recipes = Director::findPanel<Panel_miji>();
  ASSERT_NE(recipes, nullptr);
  // The patch adds to the shipped recipe 1: recipe 2 is for map 1 and recipe 3 for map 2, so map 1
  // lists 1 and 2.
  EXPECT_EQ(recipes->ids, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(recipes->listMiJi->numItems(), 2);
  EXPECT_TRUE(GameManager::pauseFlag != 0);
  runFrames(40);  // the opening animation
  ASSERT_TRUE(UiDriver::click(recipes->buttonBack));
  runFrames(30);
  EXPECT_EQ(Director::findPanel<Panel_miji>(), nullptr);
  EXPECT_FALSE(closed(levelUp));
}

TEST_F(SkillCards, TheGroupCardShowsTheGroupsIconAndLevel) {
  startBattle();
  hero().addSkill("1002");
  auto cardOf = make<CustomSKillDetailItem>();
  cardOf->setData(1);
  // The start skill 1001 and the added 1002 are both of group 1, which makes level 2.
  EXPECT_EQ(cardOf->curLv, 2);
  EXPECT_EQ(cardOf->spriteIcon->url(), mgrSkill::getOne(1)->icon);
  EXPECT_EQ(cardOf->textLevel->text(), platform::codec::formatText(ObjExtentions::Lang("49"), 2, std::string()));
  cardOf->setData(21);
  // The same card is filled again: group 21, of which the hero has no skill, must bring the level
  // from 2 down to 0.
  EXPECT_EQ(cardOf->curLv, 0);
}

}  // namespace
