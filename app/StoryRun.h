// The run of `game --story NAME`: once the main menu is open it opens the story player with that
// story, as the developer key combination does, taps the player's next button whenever it shows,
// and ends the run when the player closes, with `story name=<name> steps=<steps> taps=<taps>`.
#pragma once

#include <memory>
#include <string>

#include "app/Clicker.h"

class Panel_Cinema;

namespace app {

class StoryRun {
 public:
  static constexpr const char* kNextButton = "cc_buttonNext";

  explicit StoryRun(std::string storyName);
  ~StoryRun();

  // Called after every frame.
  void afterFrame();
  bool opened() const { return panel_ != nullptr; }
  // The player opened and has closed again.
  bool finished() const;
  std::string report() const;
  // 0 when the player played a step, else 1.
  int exitCode() const;

 private:
  std::string name_;
  std::shared_ptr<Panel_Cinema> panel_;
  Clicker clicker_;
};

}  // namespace app
