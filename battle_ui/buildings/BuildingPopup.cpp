/*
 * Shared helpers for popups attached to a building: they carry it as a weak reference, check that
 * it is still in the battle, animate the popup in and find its place on screen.
 */
#include "battle_ui/buildings/BuildingPopup.h"

#include <algorithm>

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntityWall.h"
#include "framework/ui/PanelBase.h"
#include "framework/ui/ToolsUI.h"
#include "platform/ui/GObject.h"
#include "platform/ui/GTween.h"

using namespace platform::ui;

namespace building_popup {

// Weak, so an open popup does not keep a removed building alive.
std::any contextOf(EntityBuilding& building) {
  return std::weak_ptr<EntityBuilding>(std::static_pointer_cast<EntityBuilding>(building.shared_from_this()));
}

std::shared_ptr<EntityBuilding> liveBuilding(const std::any& context) {
  const auto* weak = std::any_cast<std::weak_ptr<EntityBuilding>>(&context);
  auto b = weak ? weak->lock() : nullptr;
  GameManager* gm = GameManager::Inst;
  if (!b || !gm) return nullptr;
  // The wall is checked apart from buildingList. A building that others still own but that has
  // left the battle counts as gone.
  if (gm->wall == b) return b;
  const auto& list = gm->buildingList;
  return std::find(list.begin(), list.end(), b) != list.end() ? b : nullptr;
}

void growIn(GObject* body) {
  if (!body) return;
  // Set at once because the tweens wait 0.05 s, during which the body would show at full size.
  body->setScale(0, 0);
  body->setAlpha(0);
  GTween::to({0, 0}, {1, 1}, 0.4f).setTarget(body, TweenProp::Scale).setDelay(0.05f).setEase(EaseType::BackOut);
  GTween::to(0.0f, 1.0f, 0.35f).setTarget(body, TweenProp::Alpha).setDelay(0.05f);
}

bool isWall(const EntityBuilding& building) { return dynamic_cast<const EntityWall*>(&building) != nullptr; }

std::optional<platform::Vector3> anchor(PanelBase& popup, const std::shared_ptr<EntityBuilding>& building) {
  if (!popup.isLoaded() || popup.isClosing()) return std::nullopt;
  if (!building) {
    popup.close();
    return std::nullopt;
  }
  // Unlike a lost building, one still loading leaves the popup open, so a later call can place it.
  if (!building->bLoaded) return std::nullopt;
  auto p = ToolsUI::worldToLocalPoint(&popup, building->positionV3());
  if (isWall(*building)) p.y += kWallDrop;
  return p;
}

}  // namespace building_popup
