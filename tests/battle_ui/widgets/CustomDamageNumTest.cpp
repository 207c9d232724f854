// Floating damage numbers over a running battle: one shared container, at most 200 widgets reused
// oldest first, each number popping up, fading and hiding, only while the setting is on.
#include "battle_ui/widgets/CustomDamageNum.h"

#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityRole.h"
#include "framework/ui/Director.h"
#include "framework/ui/ToolsUI.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "tests/battle_ui/HudFixture.h"

namespace {

// The numbers live in static members of CustomDamageNum, so the tests read the shared list and
// container directly instead of going through the HUD.
class FloatingDamageNumbers : public hud_test::HudTest {
 protected:
  // The battle and the HUD exist before init is called, and the hero is taken from that battle.
  // The pause comes last: it holds the battle, while runFrames still moves the numbers along.
  void SetUp() override {
    HudTest::SetUp();
    setUpBattle();
    hud = openHud();
    CustomDamageNum::init();
    hero = GameManager::Inst->hero.get();
    ASSERT_NE(hero, nullptr);
    // No hits of the running battle among the numbers under test.
    GameManager::pause(PauseFlag::zan_ting);
  }
  // The newest number is at the back, also when its widget was reused. The list must not be empty
  // here.
  static CustomDamageNum& last() { return *CustomDamageNum::itemList.back(); }
  std::shared_ptr<PanelGame> hud;
  Hero* hero = nullptr;
};

TEST_F(FloatingDamageNumbers, InitMakesOneContainerOnTheBottomLayerAtTheRootCentre) {
  auto* layer = Director::getLayer(PANEL_LAYER::BOTTOM);
  auto* node = layer->getChild("Damage");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node, CustomDamageNum::centerNode.get());
  auto* root = platform::ui::GRoot::inst();
  EXPECT_FLOAT_EQ(node->x(), root->width() / 2);
  EXPECT_FLOAT_EQ(node->y(), root->height() / 2);

  // A second init must keep the existing container, so neither the child count nor the node may
  // change.
  int children = layer->numChildren();
  CustomDamageNum::init();
  EXPECT_EQ(layer->numChildren(), children);
  EXPECT_EQ(layer->getChild("Damage"), node);
}

TEST_F(FloatingDamageNumbers, ANumberPopsUpAboveTheRoleThenFadesAndHidesAtPointSixSeconds) {
  const platform::Vector3 at = hero->positionV3();
  CustomDamageNum::playItem("12", at, platform::Color::white());
  ASSERT_EQ(CustomDamageNum::itemList.size(), 1u);
  auto& n = last();
  EXPECT_EQ(n.parent(), CustomDamageNum::centerNode.get());
  EXPECT_EQ(n.textDamage->text(), "12");
  EXPECT_TRUE(n.visible());
  EXPECT_FALSE(n.isDone);
  // The widget is placed in the container's own coordinates, 20 above the role since y grows
  // downwards. The later rise moves the text inside the widget, not the widget itself.
  auto expected = ToolsUI::worldToLocalPoint(CustomDamageNum::centerNode.get(), at);
  EXPECT_FLOAT_EQ(n.x(), expected.x);
  EXPECT_FLOAT_EQ(n.y(), expected.y - 20);

  runFrames(18);  // 0.3 s: risen and at full size
  EXPECT_NEAR(n.textDamage->y(), CustomDamageNum::offset_y, 1e-3f);
  EXPECT_NEAR(n.textDamage->scaleX(), 5, 1e-3f);
  EXPECT_TRUE(n.visible());
  // 27 frames make 0.45 s, midway between 0.3 and 0.6 s. The wide bounds check that fading and
  // shrinking are under way without fixing their exact curve.
  runFrames(9);  // half-way through the fade
  EXPECT_GT(n.textDamage->alpha(), 0.1f);
  EXPECT_LT(n.textDamage->alpha(), 0.9f);
  EXPECT_GT(n.textDamage->scaleX(), 0.5f);
  EXPECT_LT(n.textDamage->scaleX(), 4.5f);
  runFrames(10);  // past 0.6 s
  EXPECT_FALSE(n.visible());
  EXPECT_TRUE(n.isDone);
  EXPECT_NEAR(n.textDamage->alpha(), 0, 1e-3f);

  // Played again: the same widget starts over from its resting place.
  CustomDamageNum::playItem("3", at, platform::Color::white());
  // Below the limit the list grows to two, although the first number is already done.
  ASSERT_EQ(CustomDamageNum::itemList.size(), 2u);
  runFrames(1);
  EXPECT_TRUE(last().visible());
  EXPECT_LT(last().textDamage->scaleX(), 1);
}

TEST_F(FloatingDamageNumbers, The201stNumberReusesTheFirstWidgetAndRestartsIt) {
  // All 200 start in the same frame and so share one timeline, which the frame counts below rely
  // on.
  for (int i = 0; i < CustomDamageNum::max_size; ++i)
    CustomDamageNum::playItem(std::to_string(i), hero->positionV3(), platform::Color::white());
  ASSERT_EQ(CustomDamageNum::itemList.size(), 200u);
  auto first = CustomDamageNum::itemList.front();
  // 12 frames are 0.2 s, inside the 0.3 s rise, so the text has left its resting place and the
  // reuse below interrupts a moving number.
  runFrames(12);  // every number mid-rise
  EXPECT_LT(first->textDamage->y(), -1);

  // The list is full, so the front entry moves to the back and takes the new text. The list and
  // the container both stay at 200, which shows that no widget was added.
  CustomDamageNum::playItem("new", hero->positionV3() + platform::Vector3{1, 0, 0}, platform::Color::white());
  EXPECT_EQ(CustomDamageNum::itemList.size(), 200u);
  EXPECT_EQ(CustomDamageNum::itemList.back(), first);
  EXPECT_EQ(CustomDamageNum::centerNode.lock()->numChildren(), 200);
  EXPECT_EQ(first->textDamage->text(), "new");
  EXPECT_FALSE(first->isDone);
  // Cut short: back at rest and starting over, not carried on from mid-rise.
  EXPECT_NEAR(first->textDamage->y(), 0, 1e-3f);
  EXPECT_NEAR(first->textDamage->scaleX(), 0, 1e-3f);
  runFrames(18);
  EXPECT_NEAR(first->textDamage->y(), CustomDamageNum::offset_y, 1e-3f);
  EXPECT_TRUE(first->visible());
  // The reused number is now 26 frames old, about 0.43 s, and still fading. The others are at 12 +
  // 18 + 8 = 38 frames, about 0.63 s, and have ended.
  runFrames(8);
  EXPECT_FALSE(first->isDone);
  EXPECT_TRUE(CustomDamageNum::itemList[1]->isDone) << "the others ended on their own time";

  // Further numbers over the limit, now taking widgets that have finished, must not make the list
  // or the container grow either.
  for (int i = 0; i < 50; ++i) CustomDamageNum::playItem("x", hero->positionV3(), platform::Color::white());
  EXPECT_EQ(CustomDamageNum::itemList.size(), 200u);
  EXPECT_EQ(CustomDamageNum::centerNode.lock()->numChildren(), 200);
}

TEST_F(FloatingDamageNumbers, HitsCriticalsAndHealsShowInTheirColoursOnlyWhileTheSettingIsOn) {
  // With the setting off, neither a hit nor a heal may create a list entry, even after an update
  // of the hero.
  GameManager::setBDamageNumber(false);
  hero->addHurtNum(false, 7.4f);
  hero->heal(5);
  // The battle is paused, so the hero is updated by hand. A heal is checked after such an update,
  // a hit straight after addHurtNum.
  hero->Update(1.0f / 60);
  EXPECT_TRUE(CustomDamageNum::itemList.empty());

  GameManager::setBDamageNumber(true);
  hero->addHurtNum(false, 7.4f);
  ASSERT_EQ(CustomDamageNum::itemList.size(), 1u);
  // The fraction is dropped from the text: 7.4 shows as "7".
  EXPECT_EQ(last().textDamage->text(), "7");
  EXPECT_EQ(last().textDamage->color(), platform::Color::white());
  hero->addHurtNum(true, 30);
  EXPECT_EQ(last().textDamage->text(), "30");
  EXPECT_EQ(last().textDamage->color(), (platform::Color{1, 0.922f, 0.016f, 1}));
  hero->heal(2);
  hero->Update(1.0f / 60);
  EXPECT_EQ(last().textDamage->color(), (platform::Color{0, 1, 0, 1}));
  // One entry each for the hit, the critical and the heal made since the setting came on.
  EXPECT_EQ(CustomDamageNum::itemList.size(), 3u);
}

}  // namespace
