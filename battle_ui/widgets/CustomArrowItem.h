// An off-screen arrow of the battle HUD: it sits on the screen border turned toward its target
// and carries the target's icon upright. Page 0 a pickup or monster (with icon), page 1 another
// entity (no icon), page 2 a fixed point. The core building's arrow is red and shows only while
// it flashes.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/CustomComponent.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class GLoader;
class GMovieClip;
}  // namespace platform::ui
class EntityBase;

class CustomArrowItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomArrowItem";
  static constexpr const char* kEnemyIcon = "ui://main/dailyQuest01";
  static constexpr int kPageIcon = 0;
  static constexpr int kPageNoIcon = 1;
  static constexpr int kPageFixed = 2;

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void dispose() override;

  // Turns toward the entity and shows its icon; the icon loads only when the target changes.
  void setItem(const std::shared_ptr<EntityBase>& entity);
  // Turns toward a fixed world point (a monster path's start) with the enemy icon.
  void setEnemyArrow(platform::Vector2 point);
  // Tinted red and invisible until a warning flashes it.
  void setTowerRedArrow();
  // Alpha 1 at once, then after 0.2 s down to 0 in 0.3 s; a new flash starts over.
  void playRedAnim();

  platform::ui::GMovieClip* animArrow = nullptr;
  platform::ui::GLoader* spriteIcon = nullptr;
  std::weak_ptr<EntityBase> curItem;
  // The icon already loaded for curItem; empty: none.
  std::string skillIconUrl;
  platform::tween::Tween tween;

 private:
  // Turns toward the world point and answers the rotation.
  float turnTo(platform::Vector2 target);
  void showIconUpright(float rotation, const std::string& url);
  void setPage(int page);
};
