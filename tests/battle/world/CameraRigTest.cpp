// The battle camera rig: it eases toward the hero, also while the battle is paused, and its mask
// covers the view.
#include "battle/world/CameraController.h"

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/BattleFixture.h"

namespace {

using platform::Vector3;

// Builds a rig with a camera child and a mask child, then lets the controller move the rig toward
// a separate hero object. Both children exist before the controller is added, because the mask's
// scale is checked without a frame having run.
class CameraRig : public testing_support::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    rig = platform::GameObject::create("MainCamera").get();
    rig->transform()->setPosition({0, 0, -10});
    platform::GameObject::create("Camera", rig)->addComponent<platform::render::Camera>();
    mask = platform::GameObject::create("mask", rig)->addComponent<platform::render::SpriteRenderer>().get();
    ctrl = rig->addComponent<CameraController>().get();
    hero = platform::GameObject::create("hero").get();
    hero->transform()->setPosition({3, 4, 0});
    // A checked handle, so destroying the hero empties it and the controller is not left with a
    // stale pointer.
    ctrl->currentHero = platform::Ptr<platform::GameObject>::from(hero);
  }
  Vector3 rigPos() const { return rig->transform()->position(); }
  platform::GameObject* rig = nullptr;
  platform::render::SpriteRenderer* mask = nullptr;
  CameraController* ctrl = nullptr;
  platform::GameObject* hero = nullptr;
};

TEST_F(CameraRig, ResetLandsOnTheHeroAndEachFrameClosesAFifthAlsoPaused) {
  ctrl->resetPos();
  EXPECT_EQ(rigPos(), (Vector3{3, 4, 0}));
  EXPECT_FLOAT_EQ(ctrl->t, 0.2f);
  GameManager::pause(PauseFlag::zan_ting);
  // The hero is now 5 away on x. The first frame covers a fifth of that, 3 + 0.2 * 5 = 4, and the
  // second a fifth of the remaining 4, giving 4.8.
  hero->transform()->setPosition({8, 4, 0});
  runFrames(1);
  EXPECT_NEAR(rigPos().x, 4, 1e-4f);
  runFrames(1);
  EXPECT_NEAR(rigPos().x, 4.8f, 1e-4f);
  EXPECT_NEAR(rigPos().y, 4, 1e-4f);
}

TEST_F(CameraRig, WithTheHeroGoneTheRigStays) {
  ctrl->resetPos();
  platform::destroyImmediate(hero);
  runFrames(3);
  EXPECT_EQ(rigPos(), (Vector3{3, 4, 0}));
}

TEST_F(CameraRig, TheMaskCoversTheViewAndHidesAtZero) {
  const Vector3 s = mask->transform()->localScale();
  // The two scales stand at about 16:9 to each other, like the view.
  EXPECT_NEAR(s.x, 3.47f, 0.01f);
  EXPECT_NEAR(s.y, 1.95f, 0.01f);
  EXPECT_EQ(s.z, 1);
  EXPECT_EQ(ctrl->curMaskAlpha, 1);
  ctrl->setMaskAlpha(0);
  EXPECT_FALSE(mask->gameObject()->activeSelf());
  EXPECT_EQ(mask->color().a, 0);
  // Shown again by hand: if the repeated zero below were applied, it would hide the mask once
  // more.
  mask->gameObject()->setActive(true);
  ctrl->setMaskAlpha(0);  // unchanged: nothing happens
  EXPECT_TRUE(mask->gameObject()->activeSelf());
  ctrl->setMaskAlpha(0.5f);
  EXPECT_TRUE(mask->gameObject()->activeSelf());
  EXPECT_EQ(mask->color(), (platform::Color{1, 1, 1, 0.5f}));
}

}  // namespace
