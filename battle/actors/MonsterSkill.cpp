/*
 * Acts as a walking pickup that dies on touching the hero and grants the skill named in its role
 * row. Binding installs a trigger relay on the rigid body's object, and the relay forwards touches
 * to onTouch. Move orders are passed on as Origin, whatever type was asked for.
 */
#include "battle/actors/MonsterSkill.h"

#include "battle/actors/Hero.h"
#include "battle/entity/Behaviours.h"
#include "framework/data/RoleTables.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

void MonsterSkill::OnEntityLoaded() {
  Monster::OnEntityLoaded();
  if (auto* body = rigidBody.get()) {
    platform::GameObject* go = body->gameObject();
    auto* relay = go->getComponent<BehaviourTrigger>();
    // Adds a relay only if the object has none.
    if (!relay) relay = go->addComponent<BehaviourTrigger>().get();
    // A weak reference, so the relay does not keep the monster alive.
    std::weak_ptr<EntityBase> self = weak_from_this();
    relay->setTriggerCallback(
        [self](platform::physics::Collider2D* other) {
          if (auto me = std::static_pointer_cast<MonsterSkill>(self.lock())) me->onTouch(other);
        },
        [](platform::physics::Collider2D*) {});
  }
  // No contact attack.
  isShotEnable = false;
}

void MonsterSkill::onTouch(platform::physics::Collider2D* other) {
  // Touches after death must not grant the skill again.
  if (isDead) return;
  auto entity = BehaviourScript::findEntity(other);
  auto* hero = dynamic_cast<Hero*>(entity.get());
  if (!hero) return;
  dead();
  if (roleDb && !roleDb->dropSkillId.empty()) hero->addSkill(roleDb->dropSkillId);
}

int MonsterSkill::onHurtBefore(EntityBullet&) { return 1; }

void MonsterSkill::setMoveType(int, platform::Vector3 dest) {
  Monster::setMoveType(static_cast<int>(SkillStruct::MonsterMoveType::Origin), dest);
}
