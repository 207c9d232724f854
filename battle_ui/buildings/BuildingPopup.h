// What the building popups share: the building they show is held weakly and counts only while it
// is still on the battle (a recycled, removed or disposed building closes the popup instead of
// being read), and the popup body grows in over its building.
#pragma once

#include <any>
#include <memory>
#include <optional>

#include "platform/core/Math.h"

class EntityBuilding;
class PanelBase;
namespace platform::ui {
class GObject;
}

namespace building_popup {

// Extra UI units a wall's popup sits lower.
constexpr float kWallDrop = 120;
// A tap within this many seconds of opening or of switching buildings does not close.
constexpr float kCloseGuard = 0.3f;

// The context the popups take: a weak handle to the building.
std::any contextOf(EntityBuilding& building);
// The building of a context while it stands in the current battle's building list or is its wall.
std::shared_ptr<EntityBuilding> liveBuilding(const std::any& context);
// Scales from 0 to 1 in 0.4 s after 0.05 s (back-out) and fades in over 0.35 s after 0.05 s.
void growIn(platform::ui::GObject* body);
bool isWall(const EntityBuilding& building);
// Where the popup's body goes over its building this frame, in the popup's units, a wall's drop
// added; none while the popup is not loaded or is closing, or the building's view still loads.
// A building that is gone closes the popup.
std::optional<platform::Vector3> anchor(PanelBase& popup, const std::shared_ptr<EntityBuilding>& building);

}  // namespace building_popup
