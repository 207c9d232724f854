// Fixture of the tests that run a battle on the shipped content: the shipped configuration with
// every spawn row held back (and changed by the test), prepared, then the test's hooks over the
// composition's, then started.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "battle/controller/GameManager.h"
#include "framework/core/QFEventDispatcher.h"
#include "tests/support/BattleRunFixture.h"

namespace testing_support {

class ShippedBattleTest : public BattleRunTest {
 protected:
  static std::string shipped(const std::function<void(platform::Json&)>& edit = nullptr) {
    auto doc = platform::codec::parseJson(shippedCfgText());
    holdWaves(doc);
    if (edit) edit(doc);
    return platform::codec::dumpJson(doc);
  }
  // The battle on `map` with hero "1"; `beforeStart` runs once it is prepared (after the seams
  // and the player's switches were set up).
  void start(const std::string& map, const std::function<void(platform::Json&)>& edit = nullptr,
             const std::function<void()>& beforeStart = nullptr) {
    install(shipped(edit));
    compose::BattleStart s;
    s.mapId = map;
    s.heroId = "1";
    ASSERT_TRUE(compose::prepareBattle(s));
    gm = GameManager::Inst;
    ASSERT_NE(gm, nullptr);
    hooks();
    if (beforeStart) beforeStart();
    gm->startGame();
    ASSERT_TRUE(GameManager::isStart);
  }
  // The test's own hooks, set over the composition's.
  virtual void hooks() {}
  // Frames with the message bus drained after each, as the entry component does in the game.
  void runDrained(float seconds) {
    for (int i = static_cast<int>(std::lround(seconds * 60)); i > 0; --i) {
      runFrames(1);
      QFEventDispatcher::Update();
    }
  }

  GameManager* gm = nullptr;
};

}  // namespace testing_support
