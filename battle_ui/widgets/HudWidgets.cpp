/*
 * Drives the HUD's small widgets in three ways. The day/night clock polls the spawner: updateTime
 * turns the dials through updateState, then lights segments, moves the hands and tints map and
 * hero. Skill rows poll their weapon or potion in onUpdate, while quest rows wait for quest and
 * goal events and filter them by quest id. The crate runs as a loop of timer, flight and offer
 * screen, whose callbacks hold handles that are locked before use, so a destroyed widget is
 * skipped. The build button checks the price and builds before it takes any gems.
 */
#include "battle_ui/widgets/HudWidgets.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <string>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityCycle.h"
#include "battle/entity/EntityWater.h"
#include "battle/entity/EntityWeapon.h"
#include "battle/world/GameMap.h"
#include "battle_ui/hud/Panel_gamebox.h"
#include "channel/ads/mgrAdv.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/QFMath.h"
#include "framework/core/Timer.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/data/game_cnf.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ScaleButton.h"
#include "framework/ui/mgrAlert.h"
#include "platform/codec/Format.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GTween.h"
#include "progression/maps/mgrTower.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"

using namespace platform::ui;

namespace {
// A build button grows in over this long, this long after its own delay.
constexpr float kBuildButtonGrow = 0.3f;
constexpr float kBuildButtonWait = 0.2f;
}  // namespace

void CustomTimeBar::getExportNodeNames() {
  // The array counts from 0 but the children from 1: allPoints[0] is "p1" and allPoints[7] is
  // "p8".
  for (size_t i = 0; i < allPoints.size(); ++i)
    allPoints[i] = ExportViewTool::bindRequired<GLoader>(*this, "p" + std::to_string(i + 1));
  comArrow = ExportViewTool::bindRequired<GComponent>(*this, "comArrow");
  spriteTimeArrow = ExportViewTool::bindRequired<GLoader>(*this, "spriteTimeArrow");
}

void CustomTimeBar::onCreate() { reset(); }

void CustomTimeBar::setDay(bool day) {
  const int page = day ? 0 : 1;
  if (auto* c = getControllerAt(0)) c->setSelectedIndex(page);
  if (auto* c = comArrow->getControllerAt(0)) c->setSelectedIndex(page);
}

void CustomTimeBar::reset() {
  for (auto* p : allPoints) {
    // A fade still running would raise the alpha again after it is set to 0, so it goes first.
    GTween::kill(p, false, TweenProp::Alpha);
    p->setAlpha(0);
  }
  // No segment has index -1, so the next updateTime sees a change even when it starts at segment
  // 0.
  curIndex = -1;
}

void CustomTimeBar::updateTime(float t) {
  // Progress 0.3 gives floor(2.4) = 2 and lights "p3". At exactly 1 the index is 8, past the last
  // segment; the range check below lets it light nothing.
  const int index = static_cast<int>(std::floor(t * 8));
  if (index == curIndex) return;
  curIndex = index;
  if (index < 0 || index >= static_cast<int>(allPoints.size())) return;
  auto* p = allPoints[static_cast<size_t>(index)];
  GTween::to(p->alpha(), 1, kFadeTime).setTarget(p, TweenProp::Alpha);
}

void CustomTimeBar::updateArrow(float t) {
  const float rotation = t * 360;
  comArrow->setRotation(rotation);
  // The opposite turn cancels the hand's own: at a quarter of the phase the hand stands at 90
  // degrees and the icon at -90.
  spriteTimeArrow->setRotation(-rotation);
}

void CustomDayNightTime::getExportNodeNames() {
  comBarDay = ExportViewTool::bindRequired<CustomTimeBar>(*this, "comBarDay");
  comBarNight = ExportViewTool::bindRequired<CustomTimeBar>(*this, "comBarNight");
  textDayTime = ExportViewTool::bindRequired<GTextField>(*this, "textDayTime");
}

void CustomDayNightTime::onCreate() {
  // The flag is static and outlives the widget, so each new clock has to set it again.
  isDay = false;
  comBarDay->setDay(true);
  comBarNight->setDay(false);
}

// Cross-fades from the dial of the ended phase to the other one. It acts only when the spawner's
// phase differs from isDay, so calling it each frame starts one fade per change.
void CustomDayNightTime::updateState() {
  const auto* spawner = GameManager::Inst ? GameManager::Inst->monCreaterDayNight.get() : nullptr;
  if (!spawner || isDay == spawner->isDay) return;
  isDay = spawner->isDay;
  // The wave index counts from 0, so index 0 is shown as 1.
  textDayTime->setText(platform::codec::formatText(ObjExtentions::Lang(kDayTextId), spawner->curWaveIdx + 1));
  CustomTimeBar* ended = isDay ? comBarNight : comBarDay;
  CustomTimeBar* next = isDay ? comBarDay : comBarNight;
  GTween::kill(ended, false, TweenProp::Alpha);
  // The fade can outlast the dial, so its end goes through a handle and does nothing once the dial
  // is gone. Clearing waits until then to keep the segments lit while they fade.
  auto endedHandle = ended->handle<CustomTimeBar>();
  GTween::to(ended->alpha(), 0, CustomTimeBar::kFadeTime).setTarget(ended, TweenProp::Alpha).onComplete([endedHandle] {
    if (auto dial = endedHandle.lock()) {
      dial->reset();
      dial->setVisible(false);
    }
  });
  // This dial may still be fading out from the previous change; left running, that fade would end
  // by clearing and hiding the dial just shown.
  GTween::kill(next, false, TweenProp::Alpha);
  next->reset();
  next->setVisible(true);
  GTween::to(next->alpha(), 1, CustomTimeBar::kFadeTime).setTarget(next, TweenProp::Alpha);
}

void CustomDayNightTime::updateTime() {
  auto* gm = GameManager::Inst;
  const auto* spawner = gm ? gm->monCreaterDayNight.get() : nullptr;
  if (!spawner) {
    // A tower-defence map without a day/night table has no phases to show.
    setVisible(false);
    return;
  }
  updateState();
  const float total = spawner->totalTime;
  // Everything below divides by the phase length, so a phase without one changes nothing.
  if (total <= 0) return;
  // Counts up while the spawner counts down: 45 s left of 60 gives 0.25. The clamp holds the dials
  // at their ends if leftTime runs outside the phase.
  const float t = 1 - std::clamp(spawner->leftTime / total, 0.0f, 1.0f);
  (spawner->isDay ? comBarDay : comBarNight)->updateTime(t);
  // Both hands turn, so the two dials agree while one fades into the other.
  comBarDay->updateArrow(t);
  comBarNight->updateArrow(t);
  const float elapsed = t * total;
  float tint = 0;
  if (spawner->isDay) {
    // In a 60 s day the tip comes from t = 1 - 5/60, about 0.917. The flag limits it to once a day
    // and is cleared by the next day's earlier frames. This stands before the first-day return, so
    // the first day warns too.
    if (t >= 1 - kNightTipAhead / total) {
      if (!alertNightTip) {
        alertNightTip = true;
        QFEventDispatcher::DispatchEventImm(MSG::GAME_TIP, ObjExtentions::Lang(kNightTipTextId));
      }
    } else {
      alertNightTip = false;
    }
    // The first day keeps the map's starting colours.
    if (spawner->curWaveIdx == 0) return;
    tint = std::clamp(1 - elapsed + 2 / total, 0.0f, 1.0f);
  } else {
    // Night rises from 0 to 1 within its first second: 0.25 s in gives 0.25, and from 1 s on it
    // stays at 1.
    tint = 1 - std::clamp(1 - elapsed, 0.0f, 1.0f);
  }
  if (gm->map) gm->map->onMapDayNight(tint);
  if (gm->hero) gm->hero->setShadowAlpha(tint);
}

void CustomSKillShowItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  progressBar = ExportViewTool::bindRequired<GImage>(*this, "progressBar");
}

// Drops the potion before looking up the weapon, as setWater drops the weapon, so a reused row has
// at most one source for its fill. Without a hero the weapon is null.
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
  // A weapon that is not loaded yet or already dead is not asked for its percentage; the bar then
  // keeps its last fill.
  if (weapon && weapon->bLoaded && !weapon->isDead)
    progressBar->setFillAmount(weapon->getShotPercent());
  else if (water)
    progressBar->setFillAmount(water->percent());
}

void CustomGameQuestItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  spriteProgress = ExportViewTool::bindRequired<GLoader>(*this, "spriteProgress");
  textProgress = ExportViewTool::bindRequired<GTextField>(*this, "textProgress");
  buttonTake = ExportViewTool::bindButton(*this, "buttonTake", [this] { on_click_buttonTake(); });
}

void CustomGameQuestItem::onCreate() {
  // The member has no initializer in the class, so this gives it its first value.
  questState = QUEST_STATE::UPDATABLE;
  QFEventDispatcher::RegisterEvent(MSG::QUEST_STATE_CHANGE, this, [this](const std::any& p) {
    // The pointer form of any_cast yields null for a payload of another type instead of throwing,
    // so such an event is ignored.
    if (const auto* e = std::any_cast<std::shared_ptr<QuestStateChangeEvent>>(&p); e && *e) onMsgQuestStateChange(**e);
  });
  QFEventDispatcher::RegisterEvent(MSG::GOAL_COMMIT_AMOUNT, this, [this](const std::any& p) {
    if (const auto* data = std::any_cast<GoalUserData>(&p)) onMsgUpdateGoalAmount(*data);
  });
}

void CustomGameQuestItem::setData(const std::string& id) {
  questDb = db::get_quest_db_map().get(id);
  const QuestRecordItem* record = mQuest::Inst ? mQuest::Inst->query(id) : nullptr;
  if (!questDb || !record) {
    setVisible(false);
    return;
  }
  setVisible(true);
  questState = record->state;
  if (questState == QUEST_STATE::FINISHED) return;
  if (!questDb->icon.empty()) spriteIcon->setURL(questDb->icon);
  updateQuestState();
}

// States other than these two leave the page as it was.
void CustomGameQuestItem::updateQuestState() {
  auto* page = getControllerAt(0);
  if (questState == QUEST_STATE::COMMITABLE) {
    if (page) page->setSelectedIndex(1);
  } else if (questState == QUEST_STATE::UPDATABLE) {
    if (page) page->setSelectedIndex(0);
    updateCurAndNeedAmount();
  }
}

void CustomGameQuestItem::updateCurAndNeedAmount() {
  // Once the reward can be claimed, later goal progress no longer changes the text or the bar.
  if (!questDb || questDb->goals.empty() || questState == QUEST_STATE::COMMITABLE) return;
  for (const auto& goalId : questDb->goals) {
    textProgress->setText(std::to_string(mGoal::getCurValue(goalId)) + kAmountSeparator +
                          std::to_string(mGoal::getDbValue(goalId)));
    // The clamped ratio: a goal that needs nothing shows an empty bar rather than dividing by 0.
    if (auto* fill = dynamic_cast<GImage*>(spriteProgress->content())) {
      if (fill->fillMethod() == FillMethod::None) fill->setFillMethod(FillMethod::Horizontal);
      fill->setFillAmount(mGoal::getProgress(goalId));
    }
  }
}

void CustomGameQuestItem::on_click_buttonTake() {
  // The row leaves its own state alone here; the new state arrives through onMsgQuestStateChange.
  if (questState != QUEST_STATE::COMMITABLE || !questDb || !mQuest::Inst) return;
  mQuest::Inst->commit(questDb->id, false);
}

void CustomGameQuestItem::onMsgQuestStateChange(const QuestStateChangeEvent& e) {
  // Each row hears the changes of all quests, so it must pick out its own by id.
  if (!questDb || !e.questDb || e.questDb->id != questDb->id) return;
  questState = e.state;
  updateQuestState();
}

void CustomGameQuestItem::onMsgUpdateGoalAmount(const GoalUserData& data) {
  if (questDb && data.data == questDb->id) updateCurAndNeedAmount();
}

void CustomGameBox::getExportNodeNames() {
  buttonClick = ExportViewTool::bindRequired<GObject>(*this, "buttonClick");
  buttonClickFeedback = ScaleButton::attach(buttonClick);
  ExportViewTool::bindClickFunc(buttonClick, [this] { on_click_buttonClick(); });
}

void CustomGameBox::onCreate() { startCount = db::vex_db::game_box_count; }

// The count drops in showBox, not here, so a count equal to the configured one means no crate has
// flown yet. With 3 configured, the first waits game_box_start_time, the second and third
// game_box_delta_time, and the call after the third finds 0 and leaves the crate hidden.
void CustomGameBox::tryStart() {
  setVisible(false);
  if (startCount <= 0) return;
  float delay = static_cast<float>(db::vex_db::game_box_delta_time);
  if (startCount == db::vex_db::game_box_count) {
    // The first crate of the battle: no crate at all while either point is off now.
    if (!mgrAdv::checkActive(std::string(db::ADV_DB_ADVNAME::game_box)) ||
        !mgrAdv::checkActive(std::string(db::ADV_DB_ADVNAME::free_lvup2)))
      return;
    delay = static_cast<float>(db::vex_db::game_box_start_time);
  }
  auto self = handle<CustomGameBox>();
  Timer::callLater(delay, [self] {
    if (auto box = self.lock()) box->showBox();
  }, TimerOwner(self));
}

void CustomGameBox::showBox() {
  startCount -= 1;
  setVisible(true);
  bLeft = true;
  setXY(0, kStartY);
  moveToNext();
}

// Flies one leg from the present position, and its end calls this again, so the crate crosses back
// and forth until a click ends the tween. While bLeft is true the leg goes to the right edge, x =
// 1024; the flag flips after each start.
void CustomGameBox::moveToNext() {
  const float tx = bLeft ? kDesignWidth : 0;
  const float ty = static_cast<float>(QFMath::random(kMinY, kMaxY));
  auto self = handle<CustomGameBox>();
  tweener = &GTween::to(platform::Vector2{x(), y()}, platform::Vector2{tx, ty}, kLegTime)
                 .setTarget(this, TweenProp::XY)
                 .setEase(EaseType::Linear)
                 .onComplete([self] {
                   if (auto box = self.lock()) box->moveToNext();
                 });
  bLeft = !bLeft;
}

void CustomGameBox::on_click_buttonClick() {
  // The flight must end before the crate hides, or its completion would start the next leg unseen.
  // The pointer is dropped with it, as it refers to the ended tween.
  GTween::kill(this, false, TweenProp::XY);
  tweener = nullptr;
  setVisible(false);
  // The screen may close after the HUD (the battle ended with it open): then nothing re-arms.
  auto self = handle<CustomGameBox>();
  // The type is spelled out because std::any keeps the exact type it is given: the screen can take
  // out a std::function<void()>, but not a lambda's unnamed type.
  std::function<void()> rearm = [self] {
    if (auto box = self.lock()) box->tryStart();
  };
  Director::openPanelWithSingleton<Panel_gamebox>(std::any(rearm), nullptr);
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
  // A button given a new tower while still growing would otherwise have two tweens on its scale.
  // With tweenDelay 0.1 the growth starts after 0.3 s and ends at 0.6 s; BackOut overshoots full
  // size briefly before settling.
  GTween::kill(this, false, TweenProp::Scale);
  GTween::to({0, 0}, {1, 1}, kBuildButtonGrow)
      .setTarget(this, TweenProp::Scale)
      .setDelay(tweenDelay + kBuildButtonWait)
      .setEase(EaseType::BackOut);
}

void CustomBtnBuildTower::onClickBtn() {
  const int price = mgrTower::getTowerBuildPrice(towerId, GameManager::mapId());
  // Exactly enough is enough: 50 gems pay a price of 50.
  if (GameManager::curDiamond < static_cast<float>(price)) {
    mgrAlert::alertText(kNoGemsTip);
    return;
  }
  if (!GameManager::Inst || !GameManager::Inst->createTowerUnderHero(towerId)) {
    mgrAlert::alertText(kNoRoomTip);
    return;
  }
  // Reached only after the tower was created, so a refused build costs nothing. The event follows
  // the deduction, so its listeners read the reduced amount.
  GameManager::curDiamond -= static_cast<float>(price);
  QFEventDispatcher::DispatchEventImm(MSG::GAME_ADD_CUSTOM_TOWER);
}
