// The sprite-sheet animator, stepped by hand in updates of 0.1 s.
#include "battle/entity/SpriteSheetPlayer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

namespace {

using platform::Sprite;

// Names the frames by sequence and index, such as "a0" and "a1", so a test can tell which frame is
// shown from the sprite's name alone.
std::vector<std::shared_ptr<Sprite>> frames(const std::string& name, int n) {
  std::vector<std::shared_ptr<Sprite>> out;
  for (int i = 0; i < n; ++i)
    out.push_back(std::make_shared<Sprite>(name + std::to_string(i), "", nullptr, platform::Rect{0, 0, 10, 10}));
  return out;
}

// Fixture with one animated object: play() picks a sequence, step() advances it by hand, shown()
// reads the result from the renderer and completed collects the names passed to the callback.
class SpriteSheet : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Only raw pointers are kept from here on, so the object has to be held alive elsewhere for
    // the length of the test.
    platform::GameObject* go = platform::GameObject::create("view").get();
    renderer = go->addComponent<platform::render::SpriteRenderer>().get();
    player = go->addComponent<SpriteSheetPlayer>().get();
    // The order matters, because a position in this list is the animation's index: "b" is 1.
    // "empty" is there for the case of a sequence without frames.
    player->anims = {{"a", frames("a", 4)}, {"b", frames("b", 2)}, {"long", frames("l", 12)}, {"empty", {}}};
    player->setComplateCallback([this](const std::string& name) { completed.push_back(name); });
  }
  // The name of the frame shown.
  std::string shown() const { return renderer->sprite() ? renderer->sprite()->name() : ""; }
  // One step is one frame at the default speed, as frames last 0.1 s.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) player->update(0.1f);
  }

  platform::render::SpriteRenderer* renderer = nullptr;
  SpriteSheetPlayer* player = nullptr;
  std::vector<std::string> completed;
};

TEST_F(SpriteSheet, AFourFrameSequenceShowsFrameZeroAtOnceAndEndsOnTheFourthUpdate) {
  player->play("a", false);
  EXPECT_EQ(shown(), "a0");
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    step();
    seen.push_back(shown());
  }
  // Frame 0 is shown by play() itself, so three updates reach the last frame, and the fourth ends
  // the sequence after that frame has had its full time.
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_TRUE(completed.empty());
  step();
  EXPECT_EQ(completed, (std::vector<std::string>{"a"}));
  // A null currentSprites marks a stopped player; later updates neither change the frame nor call
  // back again.
  EXPECT_EQ(player->currentSprites, nullptr);
  EXPECT_EQ(shown(), "a3") << "the last frame stays";
  step(5);
  EXPECT_EQ(completed.size(), 1u);
}

TEST_F(SpriteSheet, TheCurrentNameAgainDoesNotRestartAnotherOneDoes) {
  player->play("a", true);
  step(2);
  player->play("a", true);
  // A restart would show "a0" here, so callers may ask for the running animation repeatedly
  // without freezing it on its first frame.
  EXPECT_EQ(shown(), "a2");
  player->play("b", true);
  EXPECT_EQ(shown(), "b0");
  // Two frames over three steps: b1, b0, b1. Going round does not trigger the callback.
  step(3);
  EXPECT_EQ(shown(), "b1") << "a loop goes round";
  EXPECT_TRUE(completed.empty());
}

TEST_F(SpriteSheet, PlayingTwoNamesCallsBackWithTheSecondAndLoopsIt) {
  // The loop flag applies to the second name; the first plays once and leads into it.
  player->play("a", "b", true);
  step(4);
  // The callback gets the name of the sequence that starts, not of the one that ended, and the
  // same update already shows its first frame.
  EXPECT_EQ(completed, (std::vector<std::string>{"b"}));
  EXPECT_EQ(player->currentAnimName, "b");
  EXPECT_EQ(shown(), "b0");
  // Six steps are three full rounds of two frames, so "b0" is back.
  step(6);
  EXPECT_EQ(shown(), "b0");
  EXPECT_EQ(completed.size(), 1u) << "b loops";
  EXPECT_TRUE(player->loop);
}

TEST_F(SpriteSheet, AnimSpeedTwoHalvesTheFrameTime) {
  player->setAnimSpeed(2);
  player->play("long", true);
  // Speed 2 cuts the frame time from 0.1 s to 0.05 s, so half a usual step moves on one frame.
  player->update(0.05f);
  EXPECT_EQ(shown(), "l1");
  player->update(0.05f);
  EXPECT_EQ(shown(), "l2");
}

TEST_F(SpriteSheet, IsPauseFreezesEveryPlayer) {
  platform::GameObject* other = platform::GameObject::create("other").get();
  auto r2 = other->addComponent<platform::render::SpriteRenderer>();
  auto p2 = other->addComponent<SpriteSheetPlayer>();
  p2->anims = {{"x", frames("x", 3)}};
  p2->play("x", true);
  player->play("a", true);
  // The flag is static and holds both players at once, even for an update as long as 0.3 s.
  SpriteSheetPlayer::isPause = true;
  step(3);
  p2->update(0.3f);
  EXPECT_EQ(shown(), "a0");
  EXPECT_EQ(r2->sprite()->name(), "x0");
  // Must be cleared again, or players in later tests would stay frozen.
  SpriteSheetPlayer::isPause = false;
  step();
  // Paused time is not caught up: after three paused steps one normal step shows frame 1.
  EXPECT_EQ(shown(), "a1");
}

TEST_F(SpriteSheet, DurationsAndLookups) {
  player->play("long", false);
  // Frame count times frame time: 12 * 0.1 = 1.2 s, and 4 * 0.1 = 0.4 s for "a". An unknown name
  // gives 0 instead of failing.
  EXPECT_FLOAT_EQ(player->duration(), 1.2f);
  EXPECT_FLOAT_EQ(player->getAnimDuration("a"), 0.4f);
  EXPECT_FLOAT_EQ(player->getAnimDuration("nope"), 0);
  EXPECT_EQ(player->getAnimIndex("b"), 1);
  EXPECT_FALSE(player->containsAnim("nope"));
  player->stop();
  EXPECT_FLOAT_EQ(player->duration(), 0);
  // After stop() no sequence is current, which the index shows as -1.
  EXPECT_EQ(player->currentAnimIndex, -1);
}

TEST_F(SpriteSheet, AnUnknownNameDoesNothing) {
  player->play("a", true);
  step();
  player->play("nope", false);
  EXPECT_EQ(player->currentAnimName, "a");
  EXPECT_EQ(shown(), "a1");
  // An index past the end is ignored just like an unknown name, and the running sequence stays.
  player->play(99, false);
  player->stopOnRandomFrame("nope");
  EXPECT_EQ(player->currentAnimName, "a");
  // A sequence without frames starts, shows nothing new and never ends.
  player->play("empty", false);
  step(5);
  EXPECT_EQ(shown(), "a1");
  EXPECT_TRUE(completed.empty());
}

TEST_F(SpriteSheet, StopOnRandomFrameShowsOneOfThatSequence) {
  player->play("a", true);
  player->stopOnRandomFrame("long");
  EXPECT_EQ(player->currentSprites, nullptr);
  // The frame is random, so only the first letter is checked; no other sequence in the fixture has
  // frames starting with "l".
  EXPECT_EQ(shown().substr(0, 1), "l");
  step(3);
  EXPECT_EQ(shown().substr(0, 1), "l") << "stopped";
}

TEST_F(SpriteSheet, AViewAssetPlaysItsAwakeSequenceOnItsOwnRenderer) {
  platform::GameObject* go = platform::GameObject::create("asset").get();
  // The object stays inactive while its sequences and fields are filled in, so the awake sequence
  // starts with them in place at setActive(true).
  go->setActive(false);
  auto r = go->addComponent<platform::render::SpriteRenderer>();
  auto p = go->addComponent<SpriteSheetPlayer>();
  p->anims = {{"idle", frames("i", 2)}};
  p->setFields(nlohmann::ordered_json::parse(R"({"playOnAwakeAnim": "idle", "loop": true, "fps": 5})"));
  go->setActive(true);
  EXPECT_EQ(r->sprite()->name(), "i0");
  // At 5 frames per second a frame lasts 0.2 s, so one update of that length moves on by one.
  p->update(0.2f);
  EXPECT_EQ(r->sprite()->name(), "i1");
  // A copy has its own sequences and renderer.
  auto copy = platform::GameObject::instantiate(go);
  auto* cp = copy->getComponent<SpriteSheetPlayer>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->render.get(), copy->getComponent<platform::render::SpriteRenderer>());
  ASSERT_NE(cp->currentSprites, nullptr);
  // currentSprites points into anims, so a copied pointer would still refer to the original's
  // frames and dangle once that is gone. The copy has to point into its own list.
  EXPECT_EQ(cp->currentSprites, &cp->anims[0].sprites);
}

}  // namespace
