// The battle's hooks to the building popups: the repair, upgrade and build screens, each one
// instance handed the tapped building.
#pragma once

namespace building_screens {

void fillSeams();
// The build menu is open (not closing): the battle's taps then wait, as for the shop.
bool buildMenuOpen();

}  // namespace building_screens
