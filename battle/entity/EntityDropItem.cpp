#include "battle/entity/EntityDropItem.h"

void EntityDropItem::dead() {
  isDead = true;
  setAutoRemove(true);
}
