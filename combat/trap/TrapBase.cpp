/*
 * Gives traps a drawing order from their height on the map, both on placement and once the view
 * has loaded, and tests group bits in a mask.
 */
#include "combat/trap/TrapBase.h"

#include <cmath>

#include "battle/entity/SpriteSheetPlayer.h"
#include "platform/render/SpriteRenderer.h"

void TrapBase::setBornPosition(platform::Vector2 p) {
  TowerCustom::setBornPosition(p);
  applySortOrder();
}

void TrapBase::OnEntityLoaded() {
  TowerCustom::OnEntityLoaded();
  applySortOrder();
}

void TrapBase::applySortOrder() {
  auto* player = animPlayer.get();
  auto* r = player ? player->render.get() : nullptr;
  if (!r) return;
  const float y = position().y;
  // Rounding NaN to an integer gives no usable order. A y of 2 gives -10200.
  if (std::isnan(y)) return;
  r->setSortingOrder(static_cast<int>(std::lround(-100.0 * y + kOrderBelow)));
}

bool TrapBase::maskHas(int mask, int group) {
  // The % operator keeps the sign, so -1 becomes 31 after adding 32; the second % brings 32 and
  // above back into range.
  const int bit = ((group % 32) + 32) % 32;
  return ((static_cast<unsigned>(mask) >> bit) & 1u) != 0;
}
