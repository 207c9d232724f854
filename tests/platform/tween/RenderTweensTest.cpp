/*
 * Tweens change a sprite's colour and alpha and a camera's size while the fixture advances time.
 * Values are checked part way, past the end and after a kill, which freezes them where they are.
 * Destroying the object ends its tween without running the completion callback.
 */
#include "platform/tween/RenderTweens.h"

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "tests/support/GameTest.h"

using namespace platform;

namespace {

class RenderTweens : public testing_support::GameTest {};

TEST_F(RenderTweens, SpriteColourAlphaAndCameraSizeReachTheirEnds) {
  GameObject* go = GameObject::create("s").get();
  auto sprite = go->addComponent<render::SpriteRenderer>();
  sprite->setColor({1, 0, 0, 1});
  auto cam = go->addComponent<render::Camera>();
  tween::fade(sprite.get(), 0, 0.5f);
  tween::orthoSize(cam.get(), 8, 0.5f).setEase(tween::Ease::InOutSine);
  runSeconds(0.25f);
  // Half way through 0.5 s; the default OutQuad ease would leave an alpha near 0.25.
  EXPECT_GT(sprite->color().a, 0.05f);
  EXPECT_LT(sprite->color().a, 0.95f);
  EXPECT_EQ(sprite->color().r, 1) << "the tint stays";
  // This brings the total to 0.55 s, just past both ends.
  runSeconds(0.3f);
  EXPECT_FLOAT_EQ(sprite->color().a, 0);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 8);
  tween::color(sprite.get(), {0, 0, 1, 1}, 0.2f);
  runSeconds(0.1f);
  // Killed through the component, it stops where it is.
  EXPECT_EQ(tween::kill(sprite.get()), 1);
  Color mid = sprite->color();
  runSeconds(0.2f);
  EXPECT_EQ(sprite->color(), mid);
}

TEST_F(RenderTweens, ATweenOfADestroyedRendererEndsSilently) {
  GameObject* go = GameObject::create("s").get();
  auto sprite = go->addComponent<render::SpriteRenderer>();
  bool done = false;
  tween::fade(sprite.get(), 0, 0.2f).onComplete([&] { done = true; });
  runFrames(2);
  // Two frames are about 0.03 s of 0.2 s, so the fade is still running here.
  GameObject::destroyImmediate(go);
  runSeconds(0.5f);
  EXPECT_FALSE(done);
}

}  // namespace
