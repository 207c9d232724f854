/*
 * Plays the angel clip once as soon as the widget is created and passes its end on to the widget's
 * own callback.
 */
#include "battle_ui/hud/HudEffects.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

void CustomAngelAnim::getExportNodeNames() { angle = ExportViewTool::bindRequired<GMovieClip>(*this, "angle"); }

void CustomAngelAnim::onCreate() {
  angle->setPlaySettings(0, -1, 1, -1);
  angle->setPlaying(true);
  // onPlayEnd is read when the clip ends, so an owner may set it after creation; an empty one is
  // skipped.
  angle->onPlayEnd().add([this] {
    if (onPlayEnd) onPlayEnd();
  });
}
