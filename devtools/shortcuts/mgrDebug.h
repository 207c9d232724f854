// The shortcut manager on the persistent entry object: reads the keyboard once per frame. The
// back key (Escape, what the Android back key delivers) leaves the game through the SDK facade,
// in every scene. With the developer modifier held, five combinations open the developer panel,
// run the path-finding self-test, play a story, open the store and count a kill for the goals;
// the statistics key dumps the statistics counters. Keys a player does not press by chance.
#pragma once

#include <string>

#include "platform/input/Keyboard.h"
#include "platform/scene/Component.h"

class mgrDebug : public platform::Component {
 public:
  using Key = platform::input::Key;
  static constexpr Key kModifierKey = Key::LeftControl;
  static constexpr Key kPanelKey = Key::F1;
  static constexpr Key kPathTestKey = Key::F2;
  static constexpr Key kStoryKey = Key::F3;
  static constexpr Key kStoreKey = Key::F4;
  static constexpr Key kGoalKey = Key::F5;
  // With or without the modifier.
  static constexpr Key kStatisticsKey = Key::F9;
  static constexpr Key kBackKey = Key::Escape;

  static constexpr const char* kStoryName = "story3";
  static constexpr const char* kNoPath = "no path";
  // The monster whose kill the goal combination counts.
  static constexpr const char* kTestGoalTarget = "1001";

  void update(float dt) override;

  // The path-finding self-test: the fixed grid, a search from (1, 1) to (3, 2) with diagonal
  // steps, the grid logged before and after the path's cells are marked "2" (or "no path").
  static void pathTest();
  // One kill of monster "1001" for every goal that counts kills.
  static void commitTestGoal();
};
