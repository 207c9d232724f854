/*
 * Lets the player combine one role with one weapon and start a run with the pair. Clicks on either
 * list go through fillRole, which stores the pair, fills the hero block from a preview and redraws
 * both lists, so the weapon cards follow the chosen role. getHeroData makes the previews on demand
 * and heroMap keeps them until Dispose. The start button works from the stored pair.
 */
#include "lobby/pata/Panel_PaTaSelect.h"

#include "battle/actors/Hero.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "lobby/pata/CustomPaTaItem.h"
#include "lobby/pata/CustomPaTaWeaponItem.h"
#include "lobby/pata/Panel_PaTa_QiangHua.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"

using namespace platform::ui;

Panel_PaTaSelect::Panel_PaTaSelect() { bOpenAndCloseAnim = true; }

void Panel_PaTaSelect::getExportNodeNames() {
  hero.spriteRole = ExportViewTool::bindRequired<GLoader>(*this, "spriteRole");
  ExportViewTool::bindScaleButton(*this, "buttonQiangHua", [this] { on_click_buttonQiangHua(); });
  hero.textRoleName = ExportViewTool::bindRequired<GTextField>(*this, "textRoleName");
  hero.textSkillDesc = ExportViewTool::bindRequired<GTextField>(*this, "textSkillDesc");
  hero.textHp = ExportViewTool::bindRequired<GTextField>(*this, "textHp");
  hero.textReviveCount = ExportViewTool::bindRequired<GTextField>(*this, "textReviveCount");
  hero.textSpeed = ExportViewTool::bindRequired<GTextField>(*this, "textSpeed");
  textBestInfo = ExportViewTool::bindRequired<GTextField>(*this, "textBestInfo");
  listRole = ExportViewTool::bindRequired<GList>(*this, "listRole");
  listSkill = ExportViewTool::bindRequired<GList>(*this, "listSkill");
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  buttonStartGame = ExportViewTool::bindButton(*this, "buttonStartGame", [this] { on_click_buttonStartGame(); });
}

void Panel_PaTaSelect::onLoaded() {
  listRole->itemRenderer = [this](int index, GObject* obj) {
    auto* card = dynamic_cast<CustomPaTaItem*>(obj);
    // A negative index becomes a huge size_t, so this one test rejects it as well as an index past
    // the end.
    if (card && static_cast<size_t>(index) < roleIdList.size()) card->setRoleId(roleIdList[static_cast<size_t>(index)]);
  };
  listRole->onClickItem().add([this](EventContext& ctx) {
    // Only the role changes; the weapon chosen before is passed on. The weapon list's handler does
    // the reverse.
    if (auto* card = dynamic_cast<CustomPaTaItem*>(std::any_cast<GObject*>(ctx.data))) fillRole(card->objectId, weaponId);
  });
  listSkill->itemRenderer = [this](int index, GObject* obj) {
    auto* card = dynamic_cast<CustomPaTaWeaponItem*>(obj);
    if (!card || static_cast<size_t>(index) >= weaponIdList.size()) return;
    const std::string& id = weaponIdList[static_cast<size_t>(index)];
    // heroId is the chosen role, so a card shows the weapon as that role fires it. The first
    // drawing of a pair adds a preview to heroMap: five weapons drawn for two roles ask for ten
    // pairs.
    card->setWeaponId(id, getHeroData(heroId, id));
  };
  listSkill->onClickItem().add([this](EventContext& ctx) {
    if (auto* card = dynamic_cast<CustomPaTaWeaponItem*>(std::any_cast<GObject*>(ctx.data))) fillRole(heroId, card->weaponId);
  });
  roleIdList = mgrRole::getAllRole(mgrMap::kPaTaMapId);
  weaponIdList = mgrRole::getPaTaWeapons();
  textBestInfo->setText(PaTaHeroBlock::bestText());
  // Without a role or a weapon the item's own texts stay and start starts nothing.
  if (roleIdList.empty() || weaponIdList.empty()) return;
  listRole->setSelectedIndex(0);
  listSkill->setSelectedIndex(0);
  // fillRole sets the item counts, so this call also fills both lists for the first time.
  fillRole(roleIdList.front(), weaponIdList.front());
}

void Panel_PaTaSelect::Dispose() {
  PanelBase::Dispose();
  // Each preview gets an explicit dispose before clear drops the pointers; clearing first would
  // leave nothing to call it on.
  for (auto& [key, preview] : heroMap)
    if (preview) preview->dispose();
  heroMap.clear();
}

// The ids are stored first because getHeroData creates a missing preview from heroId, and the
// weapon cards drawn by setNumItems read heroId too. The arguments may refer to a card's own id or
// to the members themselves; they are not read once the redraw starts, which can rewrite the ids
// of the cards.
void Panel_PaTaSelect::fillRole(const std::string& roleId, const std::string& weapon) {
  heroId = roleId;
  weaponId = weapon;
  hero.fill(roleId, getHeroData(roleId, weapon));
  listRole->setNumItems(static_cast<int>(roleIdList.size()));
  listSkill->setNumItems(static_cast<int>(weaponIdList.size()));
}

HeroData& Panel_PaTaSelect::getHeroData(const std::string& roleId, const std::string& weapon) {
  // operator[] adds a null entry for a new key, which the branch below fills; a later call with
  // the same pair returns the same preview.
  auto& preview = heroMap[roleId + weapon];
  if (!preview) {
    // Made from the current choice, which every caller has just set to roleId.
    preview = HeroData::create(heroId);
    preview->addWeapon(weapon);
  }
  return *preview;
}

void Panel_PaTaSelect::on_click_buttonBack() { close(false); }

void Panel_PaTaSelect::on_click_buttonStartGame() {
  // Both ids stay empty when onLoaded found no role or no weapon; the screen then stays open.
  if (heroId.empty() || weaponId.empty()) {
    platform::log::info(kNothingToStart);
    return;
  }
  close(false);
  // The saved run is dropped before the start, so the new run does not resume from it.
  mgrMap::pata_data.reset();
  mgrMap::startPaTaGame(heroId, weaponId);
}

void Panel_PaTaSelect::on_click_buttonQiangHua() { Director::openPanel<Panel_PaTa_QiangHua>({}, nullptr); }
