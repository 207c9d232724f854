// The unlock notice: without context it announces the shop with its default icon; a skill that
// makes a tower buildable shows that skill, once per skill and battle; OK and the battle's end
// close it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/controller/BattleSeams.h"
#include "battle_ui/shop/Panel_gongxijiesuo.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// These tests check when the unlock notice appears, what it shows and what closes it. It is opened
// through the battle's seam, directly with a skill id, or by the hero learning a skill that a
// tower waits for. The battle and the HUD on map 201 have to stand first. shown() answers whether
// a notice is open, while openNotices() collects several that lie on top of each other.
class UnlockNotice : public hud_test::HudTest {
 protected:
  // A notice in its close animation is treated as gone, so the result is null from the moment it
  // starts to close.
  static std::shared_ptr<Panel_gongxijiesuo> shown() {
    auto s = Director::findPanel<Panel_gongxijiesuo>();
    return s && !s->isClosing() && !s->isDisposed() ? s : nullptr;
  }
  // Text and icon of every notice that is not closing, oldest first.
  static std::vector<std::string> openNotices() {
    std::vector<std::string> names;
    // findPanel gives back a single panel, and two notices can be open together, so the stacks of
    // all layers are walked.
    for (int layer = 0; layer < Director::kLayerCount; ++layer)
      for (const auto& p : Director::stack(layer))
        if (auto n = std::dynamic_pointer_cast<Panel_gongxijiesuo>(p); n && !n->isClosing())
          names.push_back(n->textName->text() + " " + n->spriteIcon->url());
    return names;
  }
};

TEST_F(UnlockNotice, WithoutContextShowsTheShopTextAndTheDefaultIconAndOkCloses) {
  setUpBattle();
  auto hud = openHud("201");
  const int pauseBefore = GameManager::pauseFlag;
  // Opened with no skill id, as for the opening of the shop; text and icon must then come from the
  // notice's own defaults.
  BattleSeams::openUnlockNotice();
  runFrames(40);
  auto notice = shown();
  ASSERT_TRUE(notice && notice->isLoaded());
  EXPECT_EQ(notice->textName->text(), ObjExtentions::Lang(Panel_gongxijiesuo::kShopOpenTextId));
  EXPECT_EQ(notice->spriteIcon->url(), "ui://icon/item_1");
  // The notice puts no pause bit of its own on the battle, unlike the recruit screen.
  EXPECT_EQ(GameManager::pauseFlag, pauseBefore);
  ASSERT_TRUE(testing_support::UiDriver::click(notice->buttonOk));
  runFrames(40);
  EXPECT_FALSE(shown());
}

TEST_F(UnlockNotice, EachSkillThatUnlocksATowerOpensOnePopupOnce) {
  // Two map-201 towers each wait for a skill of the catalogue.
  setUpBattle(platform::Json::parse(R"({"role_db": {"3110": {"preSkillId": "2001"}, "3111": {"preSkillId": "2002"}}})"));
  auto hud = openHud("201");
  runFrames(5);
  Hero& hero = *GameManager::Inst->hero;
  hero.addSkill("2001");
  hero.addSkill("2002");
  // "2001" is learnt a second time on purpose: a third entry in the list below would mean that the
  // notice repeats itself.
  hero.addSkill("2001");
  runFrames(40);
  const auto first = mgrSkill::getSkill("2001");
  const auto second = mgrSkill::getSkill("2002");
  // The expected texts come from these rows, so they are checked before being dereferenced.
  ASSERT_TRUE(first && second);
  EXPECT_EQ(openNotices(), (std::vector<std::string>{ObjExtentions::Lang(first->name) + " " + first->icon,
                                                      ObjExtentions::Lang(second->name) + " " + second->icon}));
}

TEST_F(UnlockNotice, TheEndOfTheBattleClosesIt) {
  setUpBattle();
  auto hud = openHud("201");
  // The id is wrapped as std::string explicitly: std::any keeps the exact type it is given, and a
  // bare literal would be stored as a const char*.
  Director::openPanel<Panel_gongxijiesuo>(std::any(std::string("2001")), nullptr);
  runFrames(40);
  ASSERT_TRUE(shown());
  QFEventDispatcher::DispatchEventImm(MSG::GAME_FINISH);
  runFrames(40);
  EXPECT_FALSE(shown());
}

TEST_F(UnlockNotice, TheShippedMap201TowerWaitsForItsSkill) {
  setUpBattle();
  auto hud = openHud("201");
  runFrames(5);
  // No patch here, so the link between tower and skill has to come from the shipped configuration
  // itself.
  GameManager::Inst->hero->addSkill("3111");
  runFrames(40);
  auto notice = shown();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->textName->text(), ObjExtentions::Lang(mgrSkill::getSkill("3111")->name));
}

}  // namespace
