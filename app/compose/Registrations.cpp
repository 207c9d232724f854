// Explicit registrations of classes by name or id. They are calls made from here, never
// self-registering statics: a static library drops an object file nothing references, and its
// registration with it.
#include "app/compose/Compose.h"

#include "lobby/main/CustomBtnCdkey.h"
#include "lobby/main/CustomCoinBar.h"

namespace compose {

// Widget classes join this table as their screens are written, one row each, in the order
// "ui://channel/...", "ui://debug/...", then "ui://main/...".
const std::vector<RegisterFui::Row>& widgetRows() {
  static const std::vector<RegisterFui::Row> table = {
      RegisterFui::row<CustomBtnCdkey>(CustomBtnCdkey::URL),
      RegisterFui::row<CustomCoinBar>(CustomCoinBar::URL),
  };
  return table;
}

// Each entity class adds one line here with its class id, e.g.
//   GameManager::registerMonsterCreator(kClassId, [](const std::string& id) { return ...; });
// GameManager::initSetting builds the tables from what is registered.
void registerCreators() {}

// Each game component that a prefab or scene names adds one line here, e.g.
//   platform::ComponentRegistry::registerType<MapView>("MapView");
void registerComponentTypes() {}

void installRegistrations() {
  // The UI exists only once start-up has set it up: start-up registers the rows then.
  StartupSeams::registerWidgets = [] { RegisterFui::registerClass(widgetRows()); };
  registerCreators();
  registerComponentTypes();
}

}  // namespace compose
