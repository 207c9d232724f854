/*
 * Builds the hero's timed potions and switches their effects. plain() maps an id to a kind and
 * binds it to the current hero; the start and stop hooks then write param and 0 into one slot of a
 * hero value, or turn the reveal of invisible monsters on and off. The potions hold the hero
 * weakly, so they do not keep it alive.
 */
#include "battle/entity/EntityWater.h"

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "framework/data/db.h"

EntityWater::EntityWater(std::string waterId_) : waterId(std::move(waterId_)) {
  auto row = db::get_water_db(waterId);
  param = row ? row->param : 0;
  set(1, row ? static_cast<float>(row->time) : 0);
}

EntityWater::~EntityWater() = default;

std::shared_ptr<EntityWater> EntityWater::plain(const std::string& waterId) {
  std::shared_ptr<Hero> h = GameManager::Inst ? GameManager::Inst->hero : nullptr;
  if (!h) return nullptr;
  if (waterId == "1") return std::make_shared<EntityWaterShowInvisible>(waterId, h);
  if (waterId == "2") return std::make_shared<EntityWaterHeroProp>(waterId, h->powerValue, PowerValueId::Water, h);
  if (waterId == "3") return std::make_shared<EntityWaterHeroProp>(waterId, h->moveSpeed, SpeedValueId::Water, h);
  if (waterId == "4") return std::make_shared<EntityWaterHeroProp>(waterId, h->expValue, ExpValueId::Water, h);
  // This value lives in the role data, so without that data the id falls through to null.
  if (waterId == "5" && h->roleData)
    return std::make_shared<EntityWaterHeroProp>(waterId, h->roleData->jianShangValue, JianShangValueId::Water, h);
  return nullptr;
}

EntityWaterHeroProp::EntityWaterHeroProp(std::string waterId_, ValueIterators& value, int id, std::weak_ptr<Hero> owner)
    : EntityWater(std::move(waterId_)), heroValue(&value), valueId(id), owner_(std::move(owner)) {}

void EntityWaterHeroProp::setSlot(float value) {
  // heroValue is a raw pointer that does not keep its target alive, so the owner must be checked
  // before it is used.
  if (owner_.expired()) return;
  heroValue->set(valueId, value);
}

void EntityWaterHeroProp::onStart() { setSlot(param); }
// Puts 0 in the potion's own slot, leaving the other slots of the value alone.
void EntityWaterHeroProp::onStop() { setSlot(0); }

EntityWaterShowInvisible::EntityWaterShowInvisible(std::string waterId_, std::weak_ptr<Hero> owner)
    : EntityWater(std::move(waterId_)), owner_(std::move(owner)) {}

void EntityWaterShowInvisible::onStart() {
  if (auto h = owner_.lock()) h->setShowInvisible(true);
}
void EntityWaterShowInvisible::onStop() {
  if (auto h = owner_.lock()) h->setShowInvisible(false);
}
