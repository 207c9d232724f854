// The HUD's off-screen arrows on a running battle: entity arrows on the screen border toward
// chests, skill pickups and the core building, fixed arrows toward monster entries during free
// time, all pooled under "box_arrow", and the core's red flash on a warning.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/world/GameMap.h"
#include "battle_ui/widgets/CustomArrowItem.h"
#include "combat/skill/mgrSkill.h"
#include "combat/tower/TowerKinds.h"
#include "framework/core/MSG.h"
#include "framework/core/Pool.h"
#include "framework/ui/ToolsUI.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "tests/battle_ui/HudFixture.h"

namespace {

// Tests place entities by hand in a paused battle, run one frame so the HUD updates its arrows,
// then look the arrow up by its entity with arrowOf.
class HudArrows : public hud_test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    setUpBattle();
    hud = openHud();
    // The battle holds still; the HUD keeps placing its arrows.
    GameManager::pause(PauseFlag::zan_ting);
    runFrames(1);
  }
  // Creates an item, waits up to 300 frames for it to load, and sets the position again so that it
  // stands exactly at the given point whatever the loading frames did. The last frame lets the HUD
  // place its arrow. The checks are EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  std::shared_ptr<EntityDropItem> drop(EntityDropType type, platform::Vector2 at, const std::string& param = "") {
    auto item = GameManager::Inst->createItem(type, 0, param);
    EXPECT_TRUE(item);
    item->setBornPosition(at);
    platform::Frame::runUntil([&] { return item->bLoaded; }, 300);
    EXPECT_TRUE(item->bLoaded);
    item->setPosition(at);
    runFrames(1);
    return item;
  }
  // Matches by object identity. Null means the HUD does not track the entity, which the tests use
  // to see that an arrow was dropped.
  std::shared_ptr<CustomArrowItem> arrowOf(const EntityBase* entity) const {
    for (const auto& [tracked, arrow] : hud->dropBoxList)
      if (tracked.get() == entity) return arrow;
    return nullptr;
  }
  static int page(CustomArrowItem& arrow) { return arrow.getControllerAt(0)->selectedIndex(); }
  static platform::Vector2 centre() { return {GameMap::center.x, GameMap::center.y}; }
  // The HUD point of a world point.
  platform::Vector3 local(platform::Vector2 world) const {
    // Converts into the space of the arrows' parent, so the result compares directly with an
    // arrow's x and y.
    return ToolsUI::worldToLocalPoint(hud->resTransform(), {world.x, world.y, 0});
  }
  std::shared_ptr<PanelGame> hud;
};

TEST_F(HudArrows, ATargetStraightRightLeftOrUpTurnsTheArrowThatWayOnTheBorder) {
  const platform::Rect screen = GameMap::screenRect;
  const platform::Vector2 c = centre();
  struct Case {
    const char* name;
    platform::Vector2 target;
    float rotation;
    platform::Vector2 border;
  };
  // Each target lies a full screen width or height from the centre, well past the border: with a
  // screen 10 wide centred on c, the right target is at c.x + 10 and its arrow at c.x + 5.
  // Rotation 0 points up and grows clockwise, hence 90 for right and -90 for left.
  const Case cases[] = {
      {"right", {c.x + screen.width, c.y}, 90, {screen.xMax(), c.y}},
      {"left", {c.x - screen.width, c.y}, -90, {screen.xMin(), c.y}},
      {"up", {c.x, c.y + screen.height}, 0, {c.x, screen.yMax()}},
  };
  for (const Case& k : cases) {
    auto chest = drop(EntityDropType::Box1, k.target);
    auto arrow = arrowOf(chest.get());
    ASSERT_TRUE(arrow) << k.name;
    EXPECT_TRUE(arrow->visible()) << k.name;
    EXPECT_NEAR(arrow->rotation(), k.rotation, 0.01f) << k.name;
    auto at = local(k.border);
    EXPECT_NEAR(arrow->x(), at.x, 0.01f) << k.name;
    EXPECT_NEAR(arrow->y(), at.y, 0.01f) << k.name;
    EXPECT_EQ(arrow->parent(), hud->resTransform()) << k.name;
  }
}

TEST_F(HudArrows, AChestArrowHasNoIconHidesOnScreenAndGoesBackToThePoolOncePickedUp) {
  const platform::Vector2 c = centre();
  auto chest = drop(EntityDropType::Box2, {c.x + GameMap::screenRect.width, c.y});
  auto arrow = arrowOf(chest.get());
  ASSERT_TRUE(arrow);
  EXPECT_TRUE(arrow->visible());
  EXPECT_FALSE(arrow->spriteIcon->visible());
  EXPECT_EQ(page(*arrow), CustomArrowItem::kPageIcon);

  // A second message for a tracked entity adds nothing.
  const size_t tracked = hud->dropBoxList.size();
  // std::any keeps the exact static type, so the pointer is cast to the EntityBase form before it
  // is sent.
  QFEventDispatcher::DispatchEventImm(MSG::ADD_ARROW_ITEM, std::static_pointer_cast<EntityBase>(chest));
  EXPECT_EQ(hud->dropBoxList.size(), tracked);
  EXPECT_EQ(arrowOf(chest.get()), arrow);

  // On screen: hidden, still tracked.
  chest->setPosition(c + platform::Vector2{0.5f, 0});
  runFrames(1);
  EXPECT_FALSE(arrow->visible());
  EXPECT_EQ(arrowOf(chest.get()), arrow);

  // Picked up by the hero standing on it.
  const size_t pooled = Pool::Inst().countOf(PanelGame::kArrowPoolKey);
  // The pickup needs a running battle, so the fixture's pause is lifted first.
  GameManager::resume(PauseFlag::zan_ting);
  chest->setPosition(GameManager::Inst->hero->position());
  platform::Frame::runUntil([&] { return chest->isDead; }, 600);
  ASSERT_TRUE(chest->isDead);
  // The HUD drops the arrow of a dead entity on its next update, not at the moment of death.
  runFrames(1);
  EXPECT_EQ(arrowOf(chest.get()), nullptr);
  EXPECT_EQ(arrow->parent(), nullptr);
  EXPECT_EQ(Pool::Inst().countOf(PanelGame::kArrowPoolKey), pooled + 1);
}

TEST_F(HudArrows, ASkillPickupShowsItsIconUprightAndLoadsItOnce) {
  std::string skillId, icon;
  // Takes the first skill that has both an id and an icon, so the test is not tied to one entry of
  // the content.
  for (const auto& s : mgrSkill::skillList)
    if (s && s->id && !s->icon.empty()) {
      skillId = *s->id;
      icon = s->icon;
      break;
    }
  ASSERT_FALSE(skillId.empty());
  const platform::Vector2 c = centre();
  // Up and to the right, so the rotation lies strictly between 0 and 90 and the icon has a real
  // turn to cancel.
  auto pickup = drop(EntityDropType::Skill, {c.x + GameMap::screenRect.width, c.y + GameMap::screenRect.height}, skillId);
  auto arrow = arrowOf(pickup.get());
  ASSERT_TRUE(arrow);
  EXPECT_TRUE(arrow->spriteIcon->visible());
  EXPECT_EQ(arrow->spriteIcon->url(), icon);
  EXPECT_EQ(arrow->skillIconUrl, icon);
  EXPECT_GT(arrow->rotation(), 0);
  EXPECT_NEAR(arrow->spriteIcon->rotation(), -arrow->rotation(), 1e-4f);

  // Moving round the border turns the arrow, keeps the icon upright and loads nothing again.
  arrow->spriteIcon->setURL("");
  // The url was emptied while skillIconUrl still names the icon, so a reload would fill it again.
  // The target slides 0.1 per frame, 2.9 in all, along a line above and to the left, which makes
  // the rotation negative.
  for (int i = 0; i < 30; ++i) {
    pickup->setPosition({c.x - GameMap::screenRect.width + 0.1f * static_cast<float>(i), c.y + GameMap::screenRect.height});
    runFrames(1);
  }
  EXPECT_LT(arrow->rotation(), 0);
  EXPECT_NEAR(arrow->spriteIcon->rotation(), -arrow->rotation(), 1e-4f);
  EXPECT_EQ(arrow->spriteIcon->url(), "") << "loaded again without a new target";
}

TEST_F(HudArrows, FixedArrowsPointAtTheirPointsUntilTheFreeTimeEndsAlsoOffScreen) {
  auto& spawner = *GameManager::Inst->monCreater;
  // Set by hand because fixed arrows live only during free time.
  spawner.isFreeTime = true;
  const platform::Vector2 c = centre();
  const platform::Vector2 far{c.x, c.y - GameMap::screenRect.height};
  QFEventDispatcher::DispatchEventImm(MSG::ADD_ARROW_FIXED, far);
  QFEventDispatcher::DispatchEventImm(MSG::ADD_ARROW_FIXED, far);
  QFEventDispatcher::DispatchEventImm(MSG::ADD_ARROW_FIXED, c);
  // Unlike entity arrows, fixed ones are not merged: the same point sent twice gives two records.
  ASSERT_EQ(hud->fixedArrowList.size(), 3u) << "one record per message";
  auto& down = *hud->fixedArrowList[0].second;
  EXPECT_TRUE(down.visible());
  // Straight down is both 180 and -180, so the sign is left out.
  EXPECT_NEAR(std::abs(down.rotation()), 180, 0.01f);
  EXPECT_EQ(page(down), CustomArrowItem::kPageFixed);
  EXPECT_EQ(down.spriteIcon->url(), CustomArrowItem::kEnemyIcon);
  EXPECT_FALSE(hud->fixedArrowList[2].second->visible()) << "its point is on screen";

  // Fixed arrows never flash.
  down.animArrow->setAlpha(0.25f);
  QFEventDispatcher::DispatchEventImm(MSG::ARROW_WARNING);
  // A flash sets alpha to 1 at once, so an unchanged 0.25 shows that the warning passed this arrow
  // by.
  EXPECT_FLOAT_EQ(down.animArrow->alpha(), 0.25f);

  const size_t pooled = Pool::Inst().countOf(PanelGame::kArrowPoolKey);
  spawner.isFreeTime = false;
  runFrames(1);
  EXPECT_TRUE(hud->fixedArrowList.empty());
  // All three come back, including the one hidden because its point was on screen.
  EXPECT_EQ(Pool::Inst().countOf(PanelGame::kArrowPoolKey), pooled + 3);

  // Out of free time a new one goes at once.
  QFEventDispatcher::DispatchEventImm(MSG::ADD_ARROW_FIXED, far);
  EXPECT_TRUE(hud->fixedArrowList.empty());
  // The count is unchanged, so the late message keeps no arrow out of the pool.
  EXPECT_EQ(Pool::Inst().countOf(PanelGame::kArrowPoolKey), pooled + 3);
}

TEST_F(HudArrows, TheCoreArrowIsRedAndFlashesOnAWarningWhichWithoutEntityArrowsDoesNothing) {
  QFEventDispatcher::DispatchEventImm(MSG::ARROW_WARNING);
  EXPECT_TRUE(hud->dropBoxList.empty());

  // Built directly instead of through GameManager, so the test sets the loaded flag itself. The
  // always-show flag is set before the message that adds the arrow.
  auto core = std::make_shared<TowerDeadBase>();
  const platform::Vector2 c = centre();
  core->setBornPosition({c.x + GameMap::screenRect.width, c.y});
  core->bLoaded = true;
  core->alwaysShowArrowInUi = true;
  QFEventDispatcher::DispatchEventImm(MSG::ADD_ARROW_ITEM, std::static_pointer_cast<EntityBase>(core));
  auto arrow = arrowOf(core.get());
  ASSERT_TRUE(arrow);
  EXPECT_TRUE(arrow->visible());
  EXPECT_EQ(page(*arrow), CustomArrowItem::kPageNoIcon);
  EXPECT_FALSE(arrow->spriteIcon->visible());
  EXPECT_EQ(arrow->animArrow->color, (platform::Color{1, 0, 0, 1}));
  // The red layer is there from the start but fully transparent until a warning comes.
  EXPECT_FLOAT_EQ(arrow->animArrow->alpha(), 0);

  QFEventDispatcher::DispatchEventImm(MSG::ARROW_WARNING);
  EXPECT_FLOAT_EQ(arrow->animArrow->alpha(), 1);
  runFrames(12);  // 0.2 s: the fade begins
  EXPECT_NEAR(arrow->animArrow->alpha(), 1, 0.1f);
  // 18 frames, 0.3 s after the warning: the fade is under way but not finished.
  runFrames(6);
  EXPECT_GT(arrow->animArrow->alpha(), 0.05f);
  // A warning mid-flash starts it over.
  QFEventDispatcher::DispatchEventImm(MSG::ARROW_WARNING);
  EXPECT_FLOAT_EQ(arrow->animArrow->alpha(), 1);
  // Counted from the second warning, since the restart gives the flash its full length again.
  runFrames(30);  // 0.5 s
  EXPECT_NEAR(arrow->animArrow->alpha(), 0, 1e-4f);

  // Dead but always shown: the core keeps its arrow.
  core->isDead = true;
  // A dead chest loses its arrow after one such frame; alwaysShowArrowInUi is what exempts the
  // core.
  runFrames(1);
  EXPECT_EQ(arrowOf(core.get()), arrow);
  // An always-shown entity's record does not go when it dies, so the test removes it by hand.
  hud->dropBoxList.clear();
}

}  // namespace
