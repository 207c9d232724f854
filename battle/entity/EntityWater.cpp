#include "battle/entity/EntityWater.h"

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "framework/data/db.h"

EntityWater::~EntityWater() = default;

std::shared_ptr<EntityWater> EntityWater::plain(const std::string& waterId) {
  using Prop = EntityWaterHeroProp::Prop;
  std::shared_ptr<EntityWater> w;
  if (waterId == "1")
    w = std::make_shared<EntityWaterShowInvisible>();
  else if (waterId == "2")
    w = std::make_shared<EntityWaterHeroProp>(Prop::Power);
  else if (waterId == "3")
    w = std::make_shared<EntityWaterHeroProp>(Prop::Speed);
  else if (waterId == "4")
    w = std::make_shared<EntityWaterHeroProp>(Prop::Exp);
  else if (waterId == "5")
    w = std::make_shared<EntityWaterHeroProp>(Prop::JianShang);
  if (w) w->waterId = waterId;
  return w;
}

Hero* EntityWater::hero() const { return GameManager::Inst ? GameManager::Inst->hero.get() : nullptr; }

void EntityWater::start() {
  data = db::get_water_db(waterId);
  finished_ = false;
  resetDeltaTime();
  onStart();
}

void EntityWater::resetDeltaTime() { totalTime = leftTime = data ? static_cast<float>(data->time) : 0; }

void EntityWater::updateTick(float dt) {
  if (finished_) return;
  leftTime -= dt;
  if (leftTime > 0) return;
  finished_ = true;
  onFinish();
}

void EntityWaterHeroProp::setSlot(float value) {
  Hero* h = hero();
  if (!h) return;
  switch (prop) {
    case Prop::Power:
      h->powerValue.set(PowerValueId::Water, value);
      break;
    case Prop::Speed:
      h->moveSpeed.set(SpeedValueId::Water, value);
      break;
    case Prop::Exp:
      h->expValue.set(ExpValueId::Water, value);
      break;
    case Prop::JianShang:
      if (h->roleData) h->roleData->jianShangValue.set(JianShangValueId::Water, value);
      break;
  }
}

void EntityWaterHeroProp::onStart() { setSlot(data ? data->param : 0); }
void EntityWaterHeroProp::onFinish() { setSlot(0); }

void EntityWaterShowInvisible::onStart() {
  if (Hero* h = hero()) h->setShowInvisible(true);
}
void EntityWaterShowInvisible::onFinish() {
  if (Hero* h = hero()) h->setShowInvisible(false);
}
