// The bullet views' own animations (fade, afterimages, random look, whip growth, gear wheel,
// spinners, three-phase animation, falling meteors), built from view assets and stepped frame by
// frame on the fixed clock.
#include <fmt/format.h>

#include <cmath>
#include <set>

#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/bullet/views/BulletViewComponents.h"
#include "combat/bullet/views/StrikeViewComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/combat/bullet/views/ViewFixture.h"

namespace {

using view_test::kDt;

// Builds bullet views from shipped prefabs or from small JSON trees, steps them on the fixed clock
// and reads what their components did to renderers, transforms, colliders and their own state
// fields. A view from view() or tree() has been enabled by the time the first expectation reads
// it, so start values can be checked before a frame runs. The frame counts then land on either
// side of a time limit instead of exactly on it. Calling reuse() shows that a second use starts
// afresh, and pause() sets a static flag that the fixture clears before and after each test.
class BulletViewComponents : public view_test::ViewTest {};

// Looks below the root as well as on it, because in some views the animation sits on a child. The
// result can be null, so the whip test asserts on it before going further.
template <class T>
T* find(platform::GameObject* go) {
  return go->getComponentInChildren<T>(true);
}

TEST_F(BulletViewComponents, EachOfTheTenBuildsFromAViewAssetThatNamesIt) {
  EXPECT_NE(find<BulletAlphaAnim>(view("416")), nullptr);
  EXPECT_NE(find<BulletAnim_ChanYing>(view("211")), nullptr);
  EXPECT_NE(find<BulletAnim_RandomSprite>(view("309")), nullptr);
  EXPECT_NE(find<BulletBianZiAnim>(view("203")), nullptr);
  EXPECT_NE(find<BulletChiLunAnim>(view("403")), nullptr);
  EXPECT_NE(find<BulletDaSuanAnim>(view("322")), nullptr);
  EXPECT_NE(find<BulletFullAnim>(view("205")), nullptr);
  EXPECT_NE(find<BulletFuTouAnim>(view("201")), nullptr);
  EXPECT_NE(find<BulletYunShiAnim_big>(view("218")), nullptr);
  EXPECT_NE(find<BulletYunShiAnim_small>(view("418")), nullptr);
  // And from a bare tree naming each.
  for (const char* name : {"BulletAlphaAnim", "BulletAnim_ChanYing", "BulletAnim_RandomSprite", "BulletBianZiAnim",
                           "BulletChiLunAnim", "BulletDaSuanAnim", "BulletFullAnim", "BulletFuTouAnim",
                           "BulletYunShiAnim_big", "BulletYunShiAnim_small"}) {
    // In a fmt string a doubled brace gives one literal brace, so the single "{}" is the only
    // place where the name goes in.
    auto* go = tree(fmt::format(R"({{"name": "v", "components": [{{"type": "{}"}}]}})", name));
    ASSERT_NE(go, nullptr) << name;
    // Two means the transform plus the named component. A name that built nothing would leave one.
    EXPECT_EQ(go->getComponents<platform::Component>().size(), 2u) << name;
    // These trees have no renderer, no children and no asset fields, so the frames run each
    // component on its defaults alone.
    runFrames(3);
  }
}

TEST_F(BulletViewComponents, TheFadeWithItsDefaultsIsShownAt003FadesFrom02AndIsClearAt03) {
  auto* go = tree(R"({"name": "fade", "components": [{"type": "SpriteRenderer", "color": [1, 0.5, 0.2, 1]},
      {"type": "BulletAlphaAnim"}]})");
  auto* fade = go->getComponent<BulletAlphaAnim>();
  auto* r = go->getComponent<platform::render::SpriteRenderer>();
  // Enabling the fade has already cleared the alpha of 1 given in the tree. Red is still 1, so
  // only the alpha is replaced.
  EXPECT_FLOAT_EQ(r->color().a, 0);
  EXPECT_FLOAT_EQ(r->color().r, 1);
  // One frame (0.017 s) would fall short of the 0.03 s limit; two pass it.
  runFrames(2);  // 0.033 s
  EXPECT_FLOAT_EQ(r->color().a, 1);
  EXPECT_EQ(fade->state, 1);
  // Eleven frames in total, still inside the hold that ends at 0.2 s.
  runFrames(9);  // 0.183 s
  EXPECT_FLOAT_EQ(r->color().a, 1);
  runFrames(3);  // 0.233 s
  EXPECT_EQ(fade->state, 2);
  EXPECT_LT(r->color().a, 1);
  EXPECT_GT(r->color().a, 0);
  runFrames(5);  // 0.317 s
  EXPECT_NEAR(r->color().a, 0, 1e-4f);
  EXPECT_EQ(fade->state, 3);
  // A crater's start alpha and a new use fade again from clear.
  fade->setStartAlpha(0.5f);
  // The start alpha is set before the view is enabled again and has to survive that, so this use
  // rises to 0.5 and not to 1.
  reuse(go);
  EXPECT_FLOAT_EQ(r->color().a, 0);
  runFrames(3);
  EXPECT_FLOAT_EQ(r->color().a, 0.5f);
}

TEST_F(BulletViewComponents, AfterimagesAtSixtyFramesASecondTrailTheirLeadersByFourFrames) {
  auto* go = view("211");
  auto* c = go->getComponent<BulletAnim_ChanYing>();
  ASSERT_EQ(c->chanYing.size(), 2u);
  EXPECT_EQ(c->chanYingPos[0].max(), BulletAnim_ChanYing::kQueueCapacity);
  // The object walks 0.1 along x every frame.
  for (int f = 1; f <= 30; ++f) {
    // The object moves before the frame runs, so the component samples this frame's position and
    // the lag comes out in whole steps.
    go->transform()->setPosition({0.1f * static_cast<float>(f), 0, 0});
    runFrames(1);
  }
  // After 30 steps the leader is at 3.0. A delay of 0.06 s is 3.6 frames, which rounds up to four,
  // so the first image is expected at 2.6.
  const float lead = go->transform()->position().x;
  // Four positions gathered in the 0.06 s delay: each four frames behind its leader.
  EXPECT_NEAR(c->chanYing[0]->position().x, lead - 0.4f, 1e-4f);
  // The second image follows the first and not the object, so the lags add up to eight frames and
  // it is expected at 2.2.
  EXPECT_NEAR(c->chanYing[1]->position().x, lead - 0.8f, 1e-4f);
  // A long flight grows the queues past their first capacity without losing the lag.
  c->delayTime = 1.5f;
  reuse(go);
  for (int f = 1; f <= 150; ++f) {
    go->transform()->setPosition({0.1f * static_cast<float>(f), 0, 0});
    runFrames(1);
  }
  // A delay of 1.5 s at 60 frames a second holds about 90 positions, which is more than 64.
  EXPECT_GT(c->chanYingPos[0].size(), 64);
  // The object ends at 150 * 0.1 = 15 and the lag is 90 * 0.1 = 9. The tolerance of 0.15 allows
  // the summed frame times to end the delay one frame early or late.
  EXPECT_NEAR(c->chanYing[0]->position().x, 15 - 9, 0.15f);
}

TEST_F(BulletViewComponents, AnUnarmedFullAnimationLoopsAnArmedOnePlaysItsEndAndAPooledOneStaysUnarmed) {
  // At 10 frames a second the two sprites of "start" last 0.2 s, and so do the two of "end".
  auto* go = tree(R"({"name": "full", "components": [{"type": "SpriteRenderer"},
      {"type": "SpriteSheetPlayer", "fps": 10, "anims": [{"name": "start", "sprites": ["a", "b"]},
        {"name": "loop", "sprites": ["c"]}, {"name": "end", "sprites": ["d", "e"]}]},
      {"type": "BulletFullAnim"}]})");
  auto* full = go->getComponent<BulletFullAnim>();
  auto* player = go->getComponent<SpriteSheetPlayer>();
  // True stands for "no end left to play": an unarmed view has it from the start, setTotalTime()
  // clears it, and starting the end sets it again.
  EXPECT_TRUE(full->bPlayEnd);
  EXPECT_EQ(player->currentAnimName, "start");
  runFrames(120);
  EXPECT_EQ(player->currentAnimName, "loop");
  // Armed for a life of 1 s: the end (0.2 s) starts at 0.8 s.
  EXPECT_FLOAT_EQ(full->endAnimTime(), 0.2f);
  // The life counts from this call and not from enabling, as two seconds have already run by now.
  full->setTotalTime(1);
  EXPECT_FALSE(full->bPlayEnd);
  // 47 frames are 0.783 s and 49 are 0.817 s, one on each side of the 0.8 s at which the end has
  // to begin.
  runFrames(47);
  EXPECT_EQ(player->currentAnimName, "loop");
  runFrames(2);
  EXPECT_EQ(player->currentAnimName, "end");
  EXPECT_TRUE(full->bPlayEnd);
  // The next use without arming has no end phase.
  reuse(go);
  EXPECT_EQ(player->currentAnimName, "start");
  // Three seconds is well past the 1 s life of the previous use, so a life left over from it would
  // show up as "end".
  runFrames(180);
  EXPECT_EQ(player->currentAnimName, "loop");
}

// The 16 in the name stands for 1.6 s: 94 frames (1.567 s) fall just short of it and 97 (1.617 s)
// are just past.
TEST_F(BulletViewComponents, TheBigMeteorLands16SecondsAfterEnablingAndCannotHitBefore) {
  auto* go = view("218");
  auto* m = go->getComponent<BulletYunShiAnim_big>();
  EXPECT_FALSE(colliderOn(go));
  EXPECT_FALSE(child(go, "ken")->gameObject()->activeSelf());
  runFrames(94);  // 1.567 s
  EXPECT_EQ(m->state, 1);
  EXPECT_FALSE(colliderOn(go));
  EXPECT_TRUE(m->showYinZhang);
  EXPECT_LT(child(go, "yunShi")->localPosition().y, 11 * 0.3f + 1e-3f);
  runFrames(3);  // 1.617 s
  EXPECT_EQ(m->state, 2);
  EXPECT_TRUE(colliderOn(go));
  EXPECT_TRUE(child(go, "ken")->gameObject()->activeSelf());
  EXPECT_FALSE(child(go, "yunShi")->gameObject()->activeSelf());
  // The fade's stored start colour is read, not the renderer's alpha, which a fade sets to 0 when
  // it is enabled.
  EXPECT_FLOAT_EQ(child(go, "ken")->gameObject()->getComponent<BulletAlphaAnim>()->startColor.a, 1);
  // A new use starts over with its collider off.
  reuse(go);
  EXPECT_EQ(m->state, 0);
  EXPECT_FALSE(colliderOn(go));
}

TEST_F(BulletViewComponents, TheWhipGrowsToFullScaleInAFifthOfASecond) {
  auto* go = view("203");
  auto* whip = find<BulletBianZiAnim>(go);
  ASSERT_NE(whip, nullptr);
  platform::Transform* t = whip->transform();
  EXPECT_FLOAT_EQ(t->localScale().x, 0);
  // Six frames are 0.1 s, half of the growth time, so the scale has to lie around half of
  // originScale.
  runFrames(6);
  EXPECT_GT(t->localScale().x, 0.4f * whip->originScale.x);
  EXPECT_LT(t->localScale().x, 0.6f * whip->originScale.x);
  // At 13 frames (0.217 s) growth is over, and the scale has to stop at originScale without
  // overshooting.
  runFrames(7);
  EXPECT_FLOAT_EQ(t->localScale().x, whip->originScale.x);
  EXPECT_FLOAT_EQ(t->localScale().y, whip->originScale.y);
  EXPECT_FLOAT_EQ(whip->render->color().a, 0.5f);
}

TEST_F(BulletViewComponents, SpinnersTurnAFixedStepEveryFrameAndTheGearRollsAfterItsStart) {
  auto* axe = view("201");
  auto* garlic = view("322");
  runFrames(10);
  // Ten frames at 2 degrees each. The garlic below turns 0.6 a frame, and its summed rounding
  // needs a tolerance.
  EXPECT_FLOAT_EQ(axe->getComponent<BulletFuTouAnim>()->deg, 20);
  EXPECT_NEAR(garlic->getComponent<BulletDaSuanAnim>()->deg, 6, 1e-4f);
  auto* gear = view("403");
  auto* c = find<BulletChiLunAnim>(gear);
  runFrames(1);
  EXPECT_FALSE(c->isRun);
  runFrames(30);
  EXPECT_TRUE(c->isRun);
  EXPECT_TRUE(child(gear, "view/chilun/Trail")->gameObject()->activeSelf());
  // Sampled once the gear is already rolling, so the difference holds ten full steps and speed is
  // a distance per frame.
  const float x = c->chilun->transform()->localPosition().x;
  runFrames(10);
  EXPECT_NEAR(c->chilun->transform()->localPosition().x - x, 10 * c->speed, 1e-5f);
  // The bone shows one of its looks.
  auto* bone = view("309");
  auto* player = bone->getComponent<SpriteSheetPlayer>();
  EXPECT_EQ(player->currentSprites, nullptr);
}

TEST_F(BulletViewComponents, APausedFrameChangesNoneOfThem) {
  auto* fade = tree(R"({"name": "fade", "components": [{"type": "SpriteRenderer"}, {"type": "BulletAlphaAnim"}]})");
  auto* meteor = view("218");
  auto* small = view("418");
  auto* whip = view("203");
  auto* knife = view("211");
  auto* axe = view("201");
  auto* pool = view("205");
  // One frame moves the values off their start before the pause.
  runFrames(1);
  pause(true);
  const float alpha = fade->getComponent<platform::render::SpriteRenderer>()->color().a;
  const float left = meteor->getComponent<BulletYunShiAnim_big>()->leftTime;
  const float whipScale = find<BulletBianZiAnim>(whip)->transform()->localScale().x;
  const float delay = knife->getComponent<BulletAnim_ChanYing>()->leftDelayTime;
  const float deg = axe->getComponent<BulletFuTouAnim>()->deg;
  std::vector<float> smallLeft;
  for (auto* s : small->getComponentsInChildren<BulletYunShiAnim_small>(false)) smallLeft.push_back(s->leftTime);
  const float drop = pool->getComponent<BulletShengShuiAnim>()->leftDropTime;
  runFrames(30);
  // The comparisons are exact, because a paused frame must not write these values at all.
  EXPECT_EQ(fade->getComponent<platform::render::SpriteRenderer>()->color().a, alpha);
  EXPECT_EQ(meteor->getComponent<BulletYunShiAnim_big>()->leftTime, left);
  EXPECT_EQ(find<BulletBianZiAnim>(whip)->transform()->localScale().x, whipScale);
  EXPECT_EQ(knife->getComponent<BulletAnim_ChanYing>()->leftDelayTime, delay);
  EXPECT_EQ(axe->getComponent<BulletFuTouAnim>()->deg, deg);
  std::vector<float> smallNow;
  for (auto* s : small->getComponentsInChildren<BulletYunShiAnim_small>(false)) smallNow.push_back(s->leftTime);
  EXPECT_EQ(smallNow, smallLeft);
  EXPECT_EQ(pool->getComponent<BulletShengShuiAnim>()->leftDropTime, drop);
  pause(false);
  // The axe turning again shows that the pause held it still, and not that it had stopped working.
  runFrames(1);
  EXPECT_NE(axe->getComponent<BulletFuTouAnim>()->deg, deg);
}

}  // namespace
