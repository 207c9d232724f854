/*
 * Shows one thing for sale, a skill or a potion, and sells it for battle experience. setSkill and
 * setWater each store their own id and clear the other, so the buy handler can tell from the ids
 * what to grant. It charges the price they left in the card, and a completed purchase is announced
 * with SHOP_BUY_SUC.
 */
#include "battle_ui/shop/CustomSkillItemBuy.h"

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle_ui/levelup/SuperHint.h"
#include "combat/skill/mgrSkill.h"
#include "combat/tower/SupportTowers.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/SkillStruct.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

void CustomSkillItemBuy::getExportNodeNames() {
  using E = ExportViewTool;
  spriteIcon = E::bindRequired<GLoader>(*this, "spriteIcon");
  spriteNew = E::bindRequired<GObject>(*this, "spriteNew");
  spriteIconSuper = E::bindRequired<GLoader>(*this, "spriteIconSuper");
  textName = E::bindRequired<GTextField>(*this, "textName");
  textLevel = E::bindRequired<GTextField>(*this, "textLevel");
  textDesc = E::bindRequired<GTextField>(*this, "textDesc");
  buttonBuy = E::bindButton(*this, "buttonBuy", [this] { on_click_buttonBuy(); });
  groupSuper = E::bindRequired<GGroup>(*this, "groupSuper");
}

void CustomSkillItemBuy::setSkill(const std::string& id) {
  skillId = id;
  waterId.reset();
  auto skill = mgrSkill::getSkill(id);
  if (!skill) return;
  textName->setText(ObjExtentions::Lang(skill->name));
  textDesc->setText(ObjExtentions::Lang(skill->desc));
  spriteIcon->setURL(skill->icon);
  price = mgrSkill::getSkillPrice(id);
  buttonBuy->setTitle(std::to_string(price));
  Hero* hero = GameManager::battleHero();
  // Worked out only when the card is filled: a later change of experience or skills shows after
  // the next setSkill. Without a hero nothing counts as owned.
  const bool locked = (hero && hero->containsSkill(id)) || !GameManager::enoughExp(price);
  buttonBuy->setGrayed(locked);
  buttonBuy->setTouchable(!locked);
  const int level = hero ? hero->getSkillLevel(skill->group) : 0;
  // Shows the level the purchase leads to: a group held at level 2 reads 3, and one not yet held
  // reads 1.
  textLevel->setText(skill->bRepeat ? "" : ObjExtentions::Lang(kLevelTextId) + std::to_string(level + 1));
  spriteNew->setVisible(!skill->bRepeat && level == 0);
  groupSuper->setVisible(SuperHint::fill(*skill, level, hero, spriteIconSuper));
}

void CustomSkillItemBuy::setWater(const std::string& id) {
  waterId = id;
  skillId.reset();
  auto row = db::get_water_db(id);
  if (!row) return;
  textName->setText(ObjExtentions::Lang(row->name));
  textDesc->setText(ObjExtentions::Lang(row->desc));
  spriteIcon->setURL(row->icon);
  // The row's price stands when there is no shop tower. Otherwise the cast drops the fraction: a
  // price of 15 at a factor of 0.5 gives 7.5, charged as 7.
  price = row->price;
  // The shop tower's level prices potions (a level without its row keeps the factor 1).
  if (TowerShop::Inst) price = static_cast<int>(static_cast<float>(row->price) * TowerShop::Inst->shopPrice());
  buttonBuy->setTitle(std::to_string(price));
  // A potion is not greyed when too dear; costExp decides at the tap. Setting both also lifts a
  // lock that setSkill may have left on this card.
  buttonBuy->setGrayed(false);
  buttonBuy->setTouchable(true);
  textLevel->setText("");
  spriteNew->setVisible(false);
  groupSuper->setVisible(false);
}

void CustomSkillItemBuy::on_click_buttonBuy() {
  if (!skillId && !waterId) return;
  // Payment comes before the grant, so a refused payment leaves without a skill, a notice or a
  // message.
  if (!GameManager::costExp(price)) return;
  if (skillId) {
    if (Hero* hero = GameManager::battleHero()) hero->addSkill(*skillId);
  } else if (GameManager::Inst) {
    GameManager::Inst->addWater(*waterId);
  }
  mgrAlert::alertText(ObjExtentions::Lang(kBoughtTextId));
  // Sent last, so listeners find the payment and the grant already done.
  QFEventDispatcher::DispatchEventImm(MSG::SHOP_BUY_SUC);
}
