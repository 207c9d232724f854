/*
 * Hands the base class Path in place of whatever type was requested.
 */
#include "battle/actors/MonsterAStar.h"

void MonsterAStar::setMoveType(int, platform::Vector3 dest) {
  Monster::setMoveType(static_cast<int>(SkillStruct::MonsterMoveType::Path), dest);
}
