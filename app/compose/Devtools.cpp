// The developer tools' seams: what the subsystems below them open of the developer dialogs.
#include "app/compose/Compose.h"

#include "combat/skill/mgrSkill.h"
#include "devtools/dialogs/EditorList.h"

namespace compose {

void installDevtoolsSeams() {
  mgrSkill::screens.openDeveloperList = [](const std::vector<std::string>& texts, int itemWidth,
                                           std::function<void(int)> onSelect, std::function<void()> onCancel) {
    EditorList::openList(texts, std::move(onSelect), itemWidth, std::move(onCancel));
  };
}

}  // namespace compose
