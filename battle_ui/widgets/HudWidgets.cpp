#include "battle_ui/widgets/HudWidgets.h"

#include <algorithm>
#include <string>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityCycle.h"
#include "battle/entity/EntityWater.h"
#include "battle/entity/EntityWeapon.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ScaleButton.h"
#include "framework/ui/mgrAlert.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GTween.h"
#include "progression/maps/mgrTower.h"

using namespace platform::ui;

namespace {
// A build button grows in over this long, this long after its own delay.
constexpr float kBuildButtonGrow = 0.3f;
constexpr float kBuildButtonWait = 0.2f;
}  // namespace

void CustomTimeBar::getExportNodeNames() {
  for (size_t i = 0; i < allPoints.size(); ++i)
    allPoints[i] = ExportViewTool::bindRequired<GLoader>(*this, "p" + std::to_string(i + 1));
  comArrow = ExportViewTool::bindRequired<GComponent>(*this, "comArrow");
  spriteTimeArrow = ExportViewTool::bindRequired<GLoader>(*this, "spriteTimeArrow");
}

void CustomDayNightTime::getExportNodeNames() {
  comBarDay = ExportViewTool::bindRequired<CustomTimeBar>(*this, "comBarDay");
  comBarNight = ExportViewTool::bindRequired<CustomTimeBar>(*this, "comBarNight");
  textDayTime = ExportViewTool::bindRequired<GTextField>(*this, "textDayTime");
}

void CustomSKillShowItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  progressBar = ExportViewTool::bindRequired<GImage>(*this, "progressBar");
}

void CustomSKillShowItem::setData(int group) {
  skillGroup = group;
  water.reset();
  auto one = mgrSkill::getOne(group);
  if (spriteIcon) spriteIcon->setURL(one ? one->icon : "");
  Hero* hero = GameManager::Inst ? GameManager::Inst->hero.get() : nullptr;
  weapon = hero ? hero->getWeapon(group) : nullptr;
  if (!weapon && progressBar) progressBar->setVisible(false);
}

void CustomSKillShowItem::setWater(std::shared_ptr<EntityWater> running) {
  weapon.reset();
  water = std::move(running);
  // A potion without its row shows no icon.
  auto row = water ? db::get_water_db(water->waterId) : nullptr;
  if (spriteIcon) spriteIcon->setURL(row ? row->icon : "");
}

void CustomSKillShowItem::onUpdate() {
  CustomComponent::onUpdate();
  if (!progressBar) return;
  if (weapon && weapon->bLoaded && !weapon->isDead)
    progressBar->setFillAmount(weapon->getShotPercent());
  else if (water)
    progressBar->setFillAmount(water->percent());
}

void CustomGameQuestItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  spriteProgress = ExportViewTool::bindRequired<GLoader>(*this, "spriteProgress");
  textProgress = ExportViewTool::bindRequired<GTextField>(*this, "textProgress");
  buttonTake = ExportViewTool::bindRequired<GButton>(*this, "buttonTake");
}

void CustomGameBox::getExportNodeNames() {
  buttonClick = ExportViewTool::bindRequired<GObject>(*this, "buttonClick");
  buttonClickFeedback = ScaleButton::attach(buttonClick);
}

void CustomBtnBuildTower::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  textPrice = ExportViewTool::bindRequired<GTextField>(*this, "textPrice");
}

void CustomBtnBuildTower::onCreate() {
  onClick().add([this] { onClickBtn(); });
  setScale(0, 0);
}

void CustomBtnBuildTower::setTowerId(const std::string& id, float tweenDelay) {
  towerId = id;
  towerDb = db::get_role_db_map().get(id);
  spriteIcon->setURL(towerDb ? towerDb->icon : std::string());
  textPrice->setText(std::to_string(mgrTower::getTowerBuildPrice(id, GameManager::mapId())));
  GTween::kill(this, false, TweenProp::Scale);
  GTween::to({0, 0}, {1, 1}, kBuildButtonGrow)
      .setTarget(this, TweenProp::Scale)
      .setDelay(tweenDelay + kBuildButtonWait)
      .setEase(EaseType::BackOut);
}

void CustomBtnBuildTower::onClickBtn() {
  const int price = mgrTower::getTowerBuildPrice(towerId, GameManager::mapId());
  if (GameManager::curDiamond < static_cast<float>(price)) {
    mgrAlert::alertText(kNoGemsTip);
    return;
  }
  if (!GameManager::Inst || !GameManager::Inst->createTowerUnderHero(towerId)) {
    mgrAlert::alertText(kNoRoomTip);
    return;
  }
  GameManager::curDiamond -= static_cast<float>(price);
  QFEventDispatcher::DispatchEventImm(MSG::GAME_ADD_CUSTOM_TOWER);
}
