// The drawn data the game writes: drawing order, sizes, effects and animators as the backend
// and the game's waits see them.
#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderers.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

namespace {

using namespace platform;
using namespace platform::render;

class RenderData : public testing_support::GameTest {
 protected:
  // The base set-up runs first. Recording is switched on because lastFrame() stays empty without
  // it, and the camera stands back at z = -10 to look at sprites on z = 0. It has no main camera
  // tag, yet it draws.
  void SetUp() override {
    GameTest::SetUp();
    NullRenderBackend::defaultBackend().setRecording(true);
    GameObject* cam = GameObject::create("Camera").get();
    cam->transform()->setPosition({0, 0, -10});
    cam->addComponent<Camera>();
  }
  SpriteRenderer* sprite(const std::string& name, int order, Vector3 at = {}) {
    GameObject* go = GameObject::create(name).get();
    go->transform()->setPosition(at);
    auto r = go->addComponent<SpriteRenderer>();
    // 50 pixels make half a unit, at 100 pixels to the unit.
    r->setSprite(std::make_shared<Sprite>(name, "", nullptr, Rect{0, 0, 50, 50}));
    r->setSortingOrder(order);
    return r.get();
  }
};

TEST_F(RenderData, TheBackendDrawsWhatTheCameraSeesBackToFront) {
  sprite("front", 5);
  sprite("back", -3);
  sprite("middle", 0);
  sprite("middle2", 0);
  sprite("away", 9, {50, 0, 0});
  runFrames(1);
  std::vector<std::string> order;
  for (const auto& c : NullRenderBackend::defaultBackend().lastFrame()) order.push_back(c.object);
  // Two sprites share order 0 and are drawn as they were created. "away" has the highest order but
  // is missing, since x = 50 lies outside the view.
  EXPECT_EQ(order, (std::vector<std::string>{"back", "middle", "middle2", "front"}));
  EXPECT_EQ(NullRenderBackend::defaultBackend().camerasLastFrame(), 1);
}

TEST_F(RenderData, NotRecordingTheBackendCountsWhatTheCameraSeesAndVisibilityStillChanges) {
  SpriteRenderer* near = sprite("near", 1);
  sprite("away", 2, {50, 0, 0});
  NullRenderBackend& backend = NullRenderBackend::defaultBackend();
  // Undoes the fixture's setting: the draw list is no longer filled, but cameras and seen
  // renderers are still counted and visibility is still updated.
  backend.setRecording(false);
  runFrames(1);
  EXPECT_TRUE(backend.lastFrame().empty());
  EXPECT_EQ(backend.camerasLastFrame(), 1);
  EXPECT_EQ(backend.renderersLastFrame(), 1);
  EXPECT_TRUE(near->isVisible());
  near->gameObject()->transform()->setPosition({60, 0, 0});
  runFrames(1);
  EXPECT_EQ(backend.renderersLastFrame(), 0);
  EXPECT_FALSE(near->isVisible());
}

TEST_F(RenderData, ASpriteIsDrawnAtItsSizeTimesItsScale) {
  SpriteRenderer* r = sprite("s", 0, {1, 1, 0});
  r->gameObject()->transform()->setLocalScale({-2, 3, 1});
  Rect b = r->bounds();
  // The mirrored scale must not give a negative width. The centre stays at x = 1 because the
  // default pivot is the middle of the picture.
  EXPECT_FLOAT_EQ(b.width, 1);  // 0.5 units wide, scaled by 2 (mirrored)
  EXPECT_FLOAT_EQ(b.height, 1.5f);
  EXPECT_FLOAT_EQ(b.center().x, 1);
  // In this mode the width comes from setSize and not from the picture: 4 x 2 = 8.
  r->setDrawMode(SpriteDrawMode::Sliced);
  r->setSize({4, 1});
  EXPECT_FLOAT_EQ(r->bounds().width, 8);
}

// The box is kept between frames: after every kind of change above the sprite it is the box
// worked out afresh.
TEST_F(RenderData, ASpriteBoxFollowsEveryChangeOfItsPlacementOrItsParentsOrItsPicture) {
  GameObject* top = GameObject::create("top").get();
  GameObject* mid = GameObject::create("mid", top).get();
  SpriteRenderer* r = sprite("s", 0);
  r->gameObject()->setParent(mid, false);
  // Works the box out from the transform, size and pivot without asking bounds(). It captures r by
  // reference, so it measures the copy once r is pointed at it below.
  auto fresh = [&] {
    const Transform& t = *r->transform();
    const Vector2 s = r->size(), pivot = r->sprite()->pivot();
    // The pivot is a fraction of the size and marks the object's origin. For the 3 x 1 picture
    // with pivot (0, 1) the corners run from (0, -1) to (3, 0).
    const Vector2 lo{-pivot.x * s.x, -pivot.y * s.y}, hi = lo + s;
    const Vector3 c[4] = {t.transformPoint({lo.x, lo.y, 0}), t.transformPoint({hi.x, lo.y, 0}),
                          t.transformPoint({lo.x, hi.y, 0}), t.transformPoint({hi.x, hi.y, 0})};
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    // All four corners are needed: once turned, the extremes may belong to any of them.
    for (const auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return Rect{x0, y0, x1 - x0, y1 - y0};
  };
  auto check = [&](const char* what) {
    // The comparison is exact, with no tolerance, so a box left over from before a change cannot
    // pass as a near match.
    const Rect want = fresh(), got = r->bounds();
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.height, want.height) << what;
  };
  check("first");
  // Nothing has changed since the last call, so the kept box must be given back as it was.
  check("asked again");
  // The change is made two levels above the sprite, whose own local values stay the same.
  top->transform()->setPosition({3, 1, 0});
  check("the top object moved");
  mid->transform()->setLocalEulerAngles({0, 0, 30});
  check("the middle object turned");
  // An uneven scale above a turned object skews the sprite, which the box has to allow for as
  // well.
  top->transform()->setLocalScale({2, 0.5f, 1});
  check("the top object scaled");
  GameObject* other = GameObject::create("other").get();
  other->transform()->setPosition({-7, 2, 0});
  r->gameObject()->setParent(other, false);
  check("a new parent");
  // The new picture changes both the size and the pivot, so the box grows and shifts.
  r->setSprite(std::make_shared<Sprite>("big", "", nullptr, Rect{0, 0, 300, 100}, Vector2{0, 1}));
  check("a new picture");
  r->setDrawMode(SpriteDrawMode::Tiled);
  r->setSize({2, 6});
  check("a tiled size");
  GameObject* copy = GameObject::instantiate(other, top, false).get();
  // The sprite's object was the only child of "other", so it is the copy's child 0.
  SpriteRenderer* copied = copy->child(0)->getComponent<SpriteRenderer>();
  ASSERT_NE(copied, nullptr);
  r = copied;
  check("a copy under another parent");
  runFrames(1);
  // The copy stands under "top", so this move must reach it even after a frame has been drawn with
  // the earlier box.
  top->transform()->setPosition({-3, -1, 0});
  check("after a frame, the copy's top moved");
}

TEST_F(RenderData, ANonLoopingEffectPlaysForItsDurationAndItsParticlesLife) {
  GameObject* go = GameObject::create("fx").get();
  // Kept inactive while the effect is set up, so that it does not start to play before its loop,
  // duration and lifetime are set.
  go->setActive(false);
  auto ps = go->addComponent<ParticleSystem>();
  ps->setLoop(false);
  ps->setDuration(0.5f);
  ps->setStartLifetime(0.25f);
  GameObject* child = GameObject::create("sparks", go).get();
  auto sparks = child->addComponent<ParticleSystem>();
  go->setActive(true);  // play on awake, as a pooled effect shown again
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->playCount(), 1);
  // Thirty frames of 1/60 s are the 0.5 s duration: emission ends, but particles born late have up
  // to 0.25 s, or 15 frames, to live. The 16 frames below go just past that.
  runFrames(30);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "its last particles still live";
  runFrames(16);
  EXPECT_FALSE(ps->isPlaying());
  ps->play();
  EXPECT_TRUE(sparks->isPlaying());
  // The child stops too, and at once: no frame runs before the check, so nothing waits for its
  // particles to die out.
  ps->stop(true, true);
  EXPECT_FALSE(sparks->isPlaying());
}

TEST_F(RenderData, AnAnimatorKeepsParametersAndPlaysStatesAtANormalisedTime) {
  GameObject* go = GameObject::create("role").get();
  // The type must be registered before it can be made by name. The result is a base handle, hence
  // the cast.
  ComponentRegistry::registerType<Animator>("Animator");
  auto anim = ptrCast<Animator>(go->addComponentByName(
      "Animator", nlohmann::ordered_json::parse(R"({"states": [{"name": "idle"}, {"name": "attack", "length": 0.5, "loop": false}]})")));
  ASSERT_TRUE(anim);
  // The first state listed becomes the current one without a call to play.
  EXPECT_EQ(anim->currentState(), "idle");
  anim->setInteger("state", 1);
  EXPECT_EQ(anim->getInteger("state"), 1);
  // A parameter that was never set reads as 0 instead of failing.
  EXPECT_EQ(anim->getInteger("never"), 0);
  anim->setTrigger("hit");
  EXPECT_TRUE(anim->isTriggerSet("hit"));
  anim->resetTrigger("hit");
  EXPECT_FALSE(anim->isTriggerSet("hit"));
  anim->play("attack", 0.5f);
  anim->setSpeed(2);
  runFrames(3);  // 0.05 s x 2 / 0.5 s
  // Starts at 0.5 and gains 0.2 in three frames.
  EXPECT_NEAR(anim->normalizedTime(), 0.7f, 1e-4f);
  // Another 0.5 s at double speed would add 2, so the time has to be held at 1.
  runFrames(30);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1) << "a state that does not loop stops at its end";
  // An unknown state name leaves the current state as it was.
  anim->play("missing");
  EXPECT_EQ(anim->currentState(), "attack");
}

TEST_F(RenderData, LinesTrailsAndTextHaveBoxes) {
  GameObject* go = GameObject::create("line").get();
  auto line = go->addComponent<LineRenderer>();
  line->setPositions({{0, 0, 0}, {4, 2, 0}});
  line->setWidth(0.2f, 0.2f);
  // The box includes the line's thickness: half the 0.2 width on each end of a length of 4.
  EXPECT_FLOAT_EQ(line->bounds().width, 4.2f);
  GameObject* mover = GameObject::create("mover").get();
  auto trail = mover->addComponent<TrailRenderer>();
  // 0.1 s is six frames, so after four frames even the first point is still young enough to be
  // kept.
  trail->setTime(0.1f);
  for (int i = 0; i < 4; ++i) {
    // Moves before each frame so that every frame leaves a new point; in the ten still frames
    // below, the old ones expire and none replace them.
    mover->transform()->setPosition({i * 1.0f, 0, 0});
    runFrames(1);
  }
  EXPECT_EQ(trail->positionCount(), 4);
  runFrames(10);
  EXPECT_EQ(trail->positionCount(), 0) << "points older than the trail's time go";
  GameObject* label = GameObject::create("label").get();
  auto text = label->addComponent<TextMesh>();
  text->setText("伤害 12");
  text->setAnchor(TextAnchor::MiddleCenter);
  Rect b = text->bounds();
  // A middle anchor puts the box evenly about the object, here at x = 0, whatever the text's
  // width.
  EXPECT_FLOAT_EQ(b.center().x, 0);
  EXPECT_GT(b.width, 0);
}

TEST_F(RenderData, SkyBoxAndFogBelongToTheScene) {
  auto mat = std::make_shared<Material>("sky", "");
  RenderSettings::current().skybox = mat;
  RenderSettings::current().fogColor = {1, 0, 0, 1};
  EXPECT_EQ(RenderSettings::current().skybox, mat);
  // Loading a scene brings fresh settings. The test still holds the material, so the null comes
  // from the settings and not from the material's end. current() is asked again each time because
  // the settings change with the scene.
  SceneManager::loadScene("other");
  EXPECT_EQ(RenderSettings::current().skybox, nullptr);
}

}  // namespace
