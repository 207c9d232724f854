/*
 * Turns an arrow component toward a world position and chooses its page and icon by the kind of
 * target. setItem serves entities and remembers the target and its loaded icon, so repeated calls
 * for one target renew the rotation without loading the icon again. setEnemyArrow serves a fixed
 * point. The red arrow works apart from these: setTowerRedArrow tints and hides the clip, and
 * playRedAnim shows it briefly through a tween that dispose() kills.
 */
#include "battle_ui/widgets/CustomArrowItem.h"

#include "battle/actors/Monster.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/world/GameMap.h"
#include "combat/skill/mgrSkill.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ToolsUI.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;
namespace tw = platform::tween;

namespace {
constexpr float kFlashHold = 0.2f;
constexpr float kFlashFade = 0.3f;
}  // namespace

void CustomArrowItem::getExportNodeNames() {
  animArrow = ExportViewTool::bindRequired<GMovieClip>(*this, "animArrow");
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
}

void CustomArrowItem::dispose() {
  // The flash is stopped before the component is torn down.
  tween.kill();
  CustomComponent::dispose();
}

float CustomArrowItem::turnTo(platform::Vector2 target) {
  // The direction runs from the map centre to the target, not from the arrow's own place on the
  // border.
  const platform::Vector2 centre{GameMap::center.x, GameMap::center.y};
  const float rotation = ToolsUI::worldDirToRotation(target - centre);
  setRotation(rotation);
  return rotation;
}

void CustomArrowItem::showIconUpright(float rotation, const std::string& url) {
  if (!spriteIcon) return;
  spriteIcon->setVisible(true);
  // The icon turns with its parent, so the opposite rotation cancels it: an arrow at 30 degrees
  // holds an icon at -30, which stands upright.
  spriteIcon->setRotation(-rotation);
  // An empty skillIconUrl means nothing is loaded for this target yet; setItem clears it when the
  // target changes.
  if (skillIconUrl.empty()) {
    spriteIcon->setURL(url);
    skillIconUrl = url;
  }
}

void CustomArrowItem::setPage(int page) {
  if (auto* c = getControllerAt(0)) c->setSelectedIndex(page);
}

void CustomArrowItem::setItem(const std::shared_ptr<EntityBase>& entity) {
  if (!entity) return;
  const float rotation = turnTo(entity->position());
  // An expired target locks to null and so differs from the new entity, which makes the icon load
  // afresh.
  if (curItem.lock() != entity) {
    skillIconUrl.clear();
    curItem = entity;
  }
  if (auto* drop = dynamic_cast<EntityDropItem*>(entity.get())) {
    if (!drop->skillId.empty()) {
      auto skill = mgrSkill::getSkill(drop->skillId);
      showIconUpright(rotation, skill ? skill->icon : "");
    } else {
      // A drop without a skill has no icon; clearing the url lets a later skill icon load.
      if (spriteIcon) spriteIcon->setVisible(false);
      skillIconUrl.clear();
    }
    setPage(kPageIcon);
  } else if (auto* monster = dynamic_cast<Monster*>(entity.get())) {
    setPage(kPageIcon);
    showIconUpright(rotation, monster->roleDb ? monster->roleDb->icon : "");
  } else {
    skillIconUrl.clear();
    if (spriteIcon) spriteIcon->setVisible(false);
    setPage(kPageNoIcon);
  }
}

void CustomArrowItem::setEnemyArrow(platform::Vector2 point) {
  const float rotation = turnTo(point);
  if (spriteIcon) {
    spriteIcon->setVisible(true);
    spriteIcon->setRotation(-rotation);
    // The url is compared first so that repeated calls do not set the same icon again.
    if (spriteIcon->url() != kEnemyIcon) spriteIcon->setURL(kEnemyIcon);
  }
  setPage(kPageFixed);
}

void CustomArrowItem::setTowerRedArrow() {
  if (!animArrow) return;
  animArrow->color = platform::Color{1, 0, 0, 1};
  animArrow->setAlpha(0);
}

void CustomArrowItem::playRedAnim() {
  if (!animArrow) return;
  // An earlier flash still running would go on lowering the alpha of the new one.
  tween.kill();
  animArrow->setAlpha(1);
  // The setter holds a handle and locks it for each step, so a clip that is gone is skipped.
  auto h = animArrow->handle<GObject>();
  tween = tw::fromTo<float>(
      [h](const float& a) {
        if (auto clip = h.lock()) clip->setAlpha(a);
      },
      1.0f, 0.0f, kFlashFade);
  // The clip stays at alpha 1 during the delay and then fades, 0.5 s together. Unscaled time keeps
  // that length when the game's time scale changes.
  tween.setDelay(kFlashHold).setUnscaled().setTarget(platform::Ptr<platform::Object>(h));
}
