/*
 * Shows the saved run and either resumes it or leads to the selection for a new one. The run lives
 * in mgrMap::pata_data, which this screen reads but does not write itself. onLoaded builds one
 * hero preview from it and Dispose releases that preview; the continue button reads the ids from
 * pata_data again instead of keeping a copy.
 */
#include "lobby/pata/Panel_PaTaStart.h"

#include <cmath>

#include "battle/actors/Hero.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "lobby/pata/Panel_PaTaSelect.h"
#include "lobby/pata/Panel_PaTa_QiangHua.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/maps/mgrMap.h"

using namespace platform::ui;

Panel_PaTaStart::Panel_PaTaStart() { bOpenAndCloseAnim = true; }

void Panel_PaTaStart::getExportNodeNames() {
  hero.spriteRole = ExportViewTool::bindRequired<GLoader>(*this, "spriteRole");
  spriteWeapon = ExportViewTool::bindRequired<GLoader>(*this, "spriteWeapon");
  ExportViewTool::bindScaleButton(*this, "buttonQiangHua", [this] { on_click_buttonQiangHua(); });
  hero.textRoleName = ExportViewTool::bindRequired<GTextField>(*this, "textRoleName");
  hero.textSkillDesc = ExportViewTool::bindRequired<GTextField>(*this, "textSkillDesc");
  hero.textHp = ExportViewTool::bindRequired<GTextField>(*this, "textHp");
  hero.textReviveCount = ExportViewTool::bindRequired<GTextField>(*this, "textReviveCount");
  hero.textSpeed = ExportViewTool::bindRequired<GTextField>(*this, "textSpeed");
  textBestInfo = ExportViewTool::bindRequired<GTextField>(*this, "textBestInfo");
  buttonContinue = ExportViewTool::bindButton(*this, "buttonContinue", [this] { on_click_buttonContinue(); });
  buttonReStart = ExportViewTool::bindButton(*this, "buttonReStart", [this] { on_click_buttonReStart(); });
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
}

void Panel_PaTaStart::onLoaded() {
  // heroData stays null on this path, which Dispose allows for.
  if (!mgrMap::pata_data || mgrMap::pata_data->heroId.empty()) return;
  const PaTaData& run = *mgrMap::pata_data;
  heroData = HeroData::create(run.heroId);
  // The weapon is added before fill, so the block shows the hero as equipped in the saved run.
  heroData->addWeapon(run.weaponId);
  hero.fill(run.heroId, *heroData);
  if (auto weapon = db::get_weapon_db_map().get(run.weaponId)) spriteWeapon->setURL(weapon->icon);
  // The saved progress starts a new line below the best run. A curWave of 6 is shown as 7, and a
  // gameTime of 90.6 is rounded to 91 first, since the cast alone would cut it to 90.
  textBestInfo->setText(PaTaHeroBlock::bestText() + "\n" + ObjExtentions::Lang(PaTaHeroBlock::kSavedTextId) +
                        std::to_string(run.curWave + 1) + ObjExtentions::Lang(PaTaHeroBlock::kWaveTextId) +
                        Tools::formatTime(static_cast<int>(std::nearbyint(run.gameTime))));
}

void Panel_PaTaStart::Dispose() {
  PanelBase::Dispose();
  // The reset after dispose leaves null, so a further call does not dispose the preview twice.
  if (heroData) heroData->dispose();
  heroData.reset();
}

// The screen closes in either case; without a saved run, or with one that names no hero, nothing
// is started.
void Panel_PaTaStart::on_click_buttonContinue() {
  close(false);
  // The saved run is kept: the battle resumes from it.
  if (mgrMap::pata_data && !mgrMap::pata_data->heroId.empty())
    mgrMap::startPaTaGame(mgrMap::pata_data->heroId, mgrMap::pata_data->weaponId);
}

// The saved run is left alone here. The selection drops it only when its start button begins a new
// run, so going back from there keeps it.
void Panel_PaTaStart::on_click_buttonReStart() {
  close(false);
  Director::openPanel<Panel_PaTaSelect>({}, nullptr);
}

void Panel_PaTaStart::on_click_buttonBack() { close(false); }

void Panel_PaTaStart::on_click_buttonQiangHua() { Director::openPanel<Panel_PaTa_QiangHua>({}, nullptr); }
