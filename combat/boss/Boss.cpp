/*
 * Replaces any requested move type with None and sends the bar messages in std::any, which
 * receivers must unpack as exactly bool or float.
 */
#include "combat/boss/Boss.h"

#include <any>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"

void Boss::setMoveType(int, platform::Vector3) {
  Monster::setMoveType(static_cast<int>(SkillStruct::MonsterMoveType::None), {});
}

void Boss::showBossHp(bool shown) { QFEventDispatcher::DispatchEventImm(MSG::SHOW_BOSS_HP, std::any(shown)); }

void Boss::updateBossHp(float leftHpPercent) {
  QFEventDispatcher::DispatchEventImm(MSG::UPDATE_BOSS_HP, std::any(leftHpPercent));
}
