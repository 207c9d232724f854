#include "battle/actors/Monster.h"

#include "framework/data/RoleTables.h"

bool Monster::isInvisible() const { return roleDb && roleDb->bInvisible; }
