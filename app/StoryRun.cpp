#include "app/StoryRun.h"

#include <any>

#include "framework/ui/Director.h"
#include "framework/ui/PanelWait.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "progression/cinema/Panel_Cinema.h"

namespace app {

StoryRun::StoryRun(std::string storyName) : name_(std::move(storyName)) {}
StoryRun::~StoryRun() = default;

void StoryRun::afterFrame() {
  if (!panel_) {
    auto menu = Director::findPanel<Panel_zhuejiemian>();
    // After the main scene's wait screen is gone, as a player could first tap: a story that ends
    // at once would otherwise end the run with the wait screen still up.
    if (!menu || !menu->isLoaded() || Director::findPanel<PanelWait>()) return;
    StoryInfo info;
    info.storyName = name_;
    panel_ = Director::openPanel<Panel_Cinema>(std::any(info), nullptr);
    return;
  }
  if (!panel_->isDisposed()) clicker_.click(kNextButton, panel_.get());
}

bool StoryRun::finished() const { return panel_ && panel_->isDisposed(); }

std::string StoryRun::report() const {
  int steps = panel_ ? panel_->stepsPlayed() : 0;
  return "story name=" + name_ + " steps=" + std::to_string(steps) + " taps=" + std::to_string(clicker_.taps());
}

int StoryRun::exitCode() const { return panel_ && panel_->stepsPlayed() > 0 ? 0 : 1; }

}  // namespace app
