/*
 * Draws one cell of the level-up offer, either as a skill or as a native ad. setData and setAdv
 * switch the same widgets between the two forms, so each undoes what the other has hidden. skillId
 * tells the owner of the list what a click means. The ad binder reports back through onShown,
 * which shows or hides the whole card.
 */
#include "battle_ui/levelup/CustomSkillItem.h"

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle_ui/levelup/SuperHint.h"
#include "channel/ads/ComNativeAd.h"
#include "combat/skill/mgrSkill.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/core/Log.h"
#include "platform/ui/GList.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

namespace {
constexpr platform::Color kTowerSkillColor{1, 0.6f, 0};
constexpr platform::Color kHeroSkillColor{0, 0.8f, 1};

}  // namespace

CustomSkillItem::~CustomSkillItem() = default;

void CustomSkillItem::getExportNodeNames() {
  using E = ExportViewTool;
  spriteNew = E::bindRequired<GObject>(*this, "spriteNew");
  spriteIcon = E::bindRequired<GLoader>(*this, "spriteIcon");
  spriteIconSuper = E::bindRequired<GLoader>(*this, "spriteIconSuper");
  textName = E::bindRequired<GTextField>(*this, "textName");
  textLevel = E::bindRequired<GTextField>(*this, "textLevel");
  textDesc = E::bindRequired<GTextField>(*this, "textDesc");
  groupBase = E::bindRequired<GGroup>(*this, "groupBase");
  groupSuper = E::bindRequired<GGroup>(*this, "groupSuper");
  comNativeAd = E::bindRequired<GComponent>(*this, "comNativeAd");
  advIcon = E::bindRequired<GLoader>(*this, "advIcon");
  advTitle = E::bindRequired<GTextField>(*this, "advTitle");
  advDesc = E::bindRequired<GTextField>(*this, "advDesc");
  buttonNativePanel = E::bindButton(*this, "buttonNativePanel", [this] { on_click_buttonNativePanel(); });
  buttonNativeDownload = E::bindButton(*this, "buttonNativeDownload", [this] { on_click_buttonNativeDownload(); });
  buttonNativeClose = E::bindButton(*this, "buttonNativeClose", [this] { on_click_buttonNativeClose(); });
}

void CustomSkillItem::dispose() {
  // The binder goes first, while the widgets it was given still exist; its onShown callback also
  // holds a plain pointer to this card.
  closeAd(false);
  CustomButton::dispose();
}

void CustomSkillItem::setData(const std::string& id) {
  skillId = id;
  auto skill = mgrSkill::getSkill(id);
  if (!skill) return;
  // A skill that names a tower in includeTower gets the tower colour, any other the hero colour.
  textName->setColor(skill->includeTower.empty() ? kHeroSkillColor : kTowerSkillColor);
  textName->setText(ObjExtentions::Lang(skill->name));
  textDesc->setText(ObjExtentions::Lang(skill->desc));
  spriteIcon->setURL(skill->icon);
  groupBase->setVisible(true);
  comNativeAd->setVisible(false);
  // The card may have been hidden while it waited as an ad cell.
  showCard(true);

  Hero* hero = GameManager::battleHero();
  const int level = hero ? hero->getSkillLevel(skill->group) : 0;
  const bool shownLevel = !skill->bRepeat && !GameManager::isPaTaMode;
  // The card shows the level after the choice: with 2 skills of the group held it says 3, with
  // none it says 1. Repeatable skills and the PaTa mode show no level.
  textLevel->setText(shownLevel ? ObjExtentions::Lang(kLevelTextId) + std::to_string(level + 1) : "");
  const bool first = !skill->bRepeat && level == 0;
  spriteNew->setVisible(first);

  // The hint names the other half of a recipe the hero already holds.
  groupSuper->setVisible(SuperHint::fill(*skill, level, hero, spriteIconSuper));
}

void CustomSkillItem::showCard(bool shown) {
  // Without a change there is nothing to lay out again. A card whose parent is not a list only
  // changes its visibility.
  if (visible() == shown) return;
  setVisible(shown);
  if (auto* list = dynamic_cast<platform::ui::GList*>(parent())) list->arrangeItems();
}

void CustomSkillItem::setAdv(const std::string& advName) {
  // With no id, a click on the ad cell chooses no skill.
  skillId.reset();
  if (!comAd) {
    // The cell stays hidden until the binder reports through onShown that its ad is shown, so an
    // ad that does not come leaves no empty card.
    showCard(false);
    comAd = std::make_shared<ComNativeAd>(advName, comNativeAd, advIcon, advTitle, advDesc, buttonNativePanel,
                                          buttonNativeDownload);
    comAd->onShown = [this](bool shown) { showCard(shown); };
  } else {
    // When the list renders the cell again, the binder is kept and the card follows the present
    // state of the ad area.
    showCard(comNativeAd->visible());
  }
  groupBase->setVisible(false);
}

void CustomSkillItem::on_click_buttonNativePanel() { platform::log::info(kNativePanelLog); }
void CustomSkillItem::on_click_buttonNativeDownload() { platform::log::info(kNativeDownloadLog); }
void CustomSkillItem::on_click_buttonNativeClose() { closeAd(true); }

void CustomSkillItem::closeAd(bool byPlayer) {
  // Safe to repeat in effect: after the first close the pointer is empty, so a later dispose
  // closes nothing.
  if (comAd) comAd->close(byPlayer);
  comAd.reset();
}
