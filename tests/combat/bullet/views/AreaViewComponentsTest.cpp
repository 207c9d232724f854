// The saw ring's and the black hole's view components on their own: the shipped hole view, the
// blast standing still while the battle is paused, and a ring whose blade template is the ring.
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/bullet/views/AreaViewComponents.h"
#include "platform/physics/Collider2D.h"
#include "tests/combat/bullet/views/ViewFixture.h"

namespace {

class AreaViewComponents : public view_test::ViewTest {};

TEST_F(AreaViewComponents, TheShippedHoleStartsHiddenAndHarmlessAndItsWindUpStandsStillWhilePaused) {
  auto* go = view("314");
  auto* hole = go->getComponent<BulletHeiDongAnim>();
  ASSERT_NE(hole, nullptr);
  ASSERT_NE(hole->view.get(), nullptr);
  ASSERT_NE(hole->boom.get(), nullptr);
  ASSERT_NE(hole->col.get(), nullptr);
  EXPECT_FALSE(hole->boom->gameObject()->activeSelf());
  EXPECT_FALSE(colliderOn(go, "col"));
  // No time to drift: it winds up at once, where it was sent.
  hole->startRun({3, 1, 0}, 1);
  EXPECT_EQ(hole->state, 2);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 3);
  pause(true);
  runFrames(60);
  EXPECT_EQ(hole->state, 2);
  EXPECT_FLOAT_EQ(hole->leftTime, BulletHeiDongAnim::kWindUpTime);
  pause(false);
  runFrames(31);
  EXPECT_EQ(hole->state, 3);
  EXPECT_TRUE(colliderOn(go, "col"));
  EXPECT_TRUE(hole->boom->gameObject()->activeSelf());
  EXPECT_EQ(hole->view->fps, BulletHeiDongAnim::kBlastFps);
  // Reused: hidden and harmless again, at the asset's frame rate.
  reuse(go);
  EXPECT_EQ(hole->state, 0);
  EXPECT_FALSE(colliderOn(go, "col"));
  EXPECT_FALSE(hole->boom->gameObject()->activeSelf());
  EXPECT_EQ(hole->view->fps, 8);
}

TEST_F(AreaViewComponents, ABladeTemplateThatHoldsTheRingIsRefusedWithAWarningAndTheOtherRingIsBuilt) {
  auto* go = tree(R"({"name": "saw", "components": [{"type": "BulletDianJuAnim", "insideTemplate": ".", "outsideTemplate": "out"}],
      "children": [{"name": "out"}]})");
  EXPECT_EQ(logs.count("the blade template [.] holds the ring itself"), 1);
  auto* ring = go->getComponent<BulletDianJuAnim>();
  EXPECT_TRUE(go->activeSelf());
  ring->init(3, 1, 1);
  EXPECT_EQ(ring->curCount, 3);
  EXPECT_EQ(ring->outsideList.size(), 3u);
  for (auto& blade : ring->insideList) EXPECT_EQ(blade.get(), nullptr);
  ring->updatePosition(0.5f);
  EXPECT_NEAR(ring->curRad, 0.5f, 1e-6f);
}

}  // namespace
