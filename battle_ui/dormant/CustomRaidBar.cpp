/*
 * Swings the cursor with a repeating tween and turns its x into a zone when stopped.
 */
#include "battle_ui/dormant/CustomRaidBar.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GTween.h"

using namespace platform::ui;

void CustomRaidBar::getExportNodeNames() { spriteCuser = ExportViewTool::bindRequired<GImage>(*this, "spriteCuser"); }

void CustomRaidBar::onCreate() {
  tween = &GTween::to(spriteCuser->x(), 0, 1)
               .setTarget(spriteCuser, TweenProp::X)
               .setRepeat(1000, true)
               .setEase(EaseType::SineInOut);
}

int CustomRaidBar::zoneOf(float x) {
  // Bounds are exclusive: 54.9 is zone 0, 55 is zone 1, and both 300 and 400 are zone 4.
  for (int i = 0; i < 5; ++i)
    if (x < kBounds[i]) return i;
  return 4;
}

int CustomRaidBar::stop() {
  // Killed before x is read, so the answer matches the frozen cursor.
  GTween::kill(spriteCuser, false, TweenProp::X);
  tween = nullptr;
  stopped_ = true;
  return zoneOf(spriteCuser->x());
}
