// The developer tools' seams: what the subsystems below them open of the developer dialogs.
#include "app/compose/Compose.h"

#include <any>

#include "combat/skill/mgrSkill.h"
#include "devtools/dialogs/EditorList.h"
#include "devtools/panels/DebugCheatList.h"
#include "devtools/panels/DebugMain.h"
#include "framework/ui/DebugTap.h"
#include "framework/ui/Director.h"
#include "framework/ui/mgrAlert.h"

namespace compose {

void installDevtoolsSeams() {
  mgrSkill::screens.openDeveloperList = [](const std::vector<std::string>& texts, int itemWidth,
                                           std::function<void(int)> onSelect, std::function<void()> onCancel) {
    EditorList::openList(texts, std::move(onSelect), itemWidth, std::move(onCancel));
  };
  mgrAlert::gameDebugList = [] { DebugCheatList::open(); };
  // The settings and pause screens' hidden developer taps.
  DebugTap::openDebugMain = [] { Director::openPanelWithSingleton<DebugMain>(std::any(), nullptr); };
}

}  // namespace compose
