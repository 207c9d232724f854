// Experience and levels, the battle-local items, sapphires, the drop items and the potions.
#include "battle/controller/GameManager.h"
#include "progression/inventory/mItem.h"

namespace {
constexpr const char* kSapphireItem = "15";
}  // namespace

void GameManager::setTuposhi(int count) {
  if (count <= 0) return;
  totalTuPoShi += count;
  if (mItem::Inst) mItem::Inst->addItem(kSapphireItem, count, -1);
}
