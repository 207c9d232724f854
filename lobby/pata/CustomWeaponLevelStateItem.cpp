/*
 * Shows a yes or no state by switching the first controller's page, if there is one.
 */
#include "lobby/pata/CustomWeaponLevelStateItem.h"

#include "platform/ui/Controller.h"

void CustomWeaponLevelStateItem::setData(bool ok) {
  if (auto* c = getControllerAt(0)) c->setSelectedIndex(ok ? 0 : 1);
}
