/*
 * Puts monsters of the matching groups into the float state, and restores the shared float time
 * through a hook registered during static initialisation.
 */
#include "combat/trap/TrapFloat.h"

#include "battle/actors/Monster.h"
#include "framework/data/RoleTables.h"
#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("TrapFloat", [] { TrapFloat::reset(); });
}

void TrapFloat::reset() { floatTime = kDefaultFloatTime; }

void TrapFloat::triggerMonster(Monster& monster) {
  if (monster.roleDb && maskHas(propertyTag, monster.roleDb->floatGroup)) monster.setFloatState();
}
