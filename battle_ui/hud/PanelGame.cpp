/*
 * Binds the battle HUD's widgets, lays them out for the current map mode, starts the battle and
 * keeps the screen in step with it until disposal. Changes arrive two ways: onUpdate polls
 * GameManager, the hero and the wave state through the mode function stored by layoutByMode, while
 * dispatcher messages drive lists, tips, masks and arrows. Polled texts compare with a last
 * written value and are rebuilt when it differs. Widget pointers must be bound before anything
 * else here runs. Ad offers pause the battle under their own bit, and their answers must resume
 * that same bit. Dispose undoes the global switches set in onLoaded.
 */
#include "battle_ui/hud/PanelGame.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWeapon.h"
#include "battle/world/GameMap.h"
#include "battle/world/JoyStick.h"
#include "battle_ui/hud/HudEffects.h"
#include "battle_ui/hud/HudSeams.h"
#include "battle_ui/pause/Panel_zanting.h"
#include "battle_ui/towerdefence/Panel_tower_select.h"
#include "battle_ui/widgets/CustomArrowItem.h"
#include "battle_ui/widgets/CustomCounterBar.h"
#include "battle_ui/widgets/CustomJoyStick.h"
#include "battle_ui/widgets/HudWidgets.h"
#include "channel/ads/mgrAdv.h"
#include "combat/skill/mgrSkill.h"
#include "combat/tower/TowerKinds.h"
#include "channel/records/AdvUserData.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "channel/screens/PanelAdDialog.h"
#include "framework/core/MSG.h"
#include "framework/core/Pool.h"
#include "framework/core/QFMath.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/SkillStruct.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/GConst.h"
#include "framework/data/RoleTables.h"
#include "framework/data/game_cnf.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ScaleButton.h"
#include "framework/ui/ScreenAdHooks.h"
#include "framework/ui/ToolsUI.h"
#include "framework/ui/mgrAlert.h"
#include "platform/codec/Format.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/UIPackage.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrTower.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "progression/quest/mgrDailyQuest.h"

using namespace platform::ui;
namespace tw = platform::tween;

namespace {
constexpr float kHudFadeTime = 0.5f;
constexpr float kTipSmallScale = 0.9f;
constexpr float kTipBigScale = 1.1f;
constexpr float kTipBreathTime = 0.8f;
constexpr int kTipBreaths = 3;
constexpr float kFlyGemTime = 0.5f;
constexpr float kFlyGemScale = 1.6f;
constexpr float kPulseScale = 1.2f;
// Length of one half of the pulse: the counter grows from 1 to 1.2 in 0.1 and shrinks back in
// another 0.1.
constexpr float kPulseTime = 0.1f;
// The start offer: its language text and the replicator skill a shown video gives.
constexpr const char* kStartOfferTextId = "892";
constexpr const char* kStartOfferSkill = "item_9_1";

// Keeps bar fills within their frame: 130 of 100 experience gives 1. A NaN would pass through
// std::clamp, so callers that divide test the divisor first.
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Disposed after the current event: the clip or tween that reports the end is still running.
void disposeLater(const platform::Ptr<GObject>& h) {
  // The handle is locked when the posted job runs, so an object disposed in the meantime is
  // skipped.
  platform::Frame::postToMainThread([h] {
    if (auto o = h.lock()) o->dispose();
  });
}

// Bars fill along x; the y scale is passed back unchanged so a fill cannot flatten the image.
void setScaleX(GObject* o, float sx) {
  if (o) o->setScale(sx, o->scaleY());
}
}  // namespace

PanelGame::PanelGame() {
  panelStyle = PANEL_STYLE::FULL;
  bShowMask = false;
  bOpenAndCloseAnim = false;
  // A new battle writes its first values whatever the last battle ended on.
  gameTime = -1;
  enemyCount = -1;
  // Sent from the constructor: listeners run while no widget is bound and before this HUD has
  // registered its own messages.
  QFEventDispatcher::DispatchEventImm(MSG::GAME_START);
}

PanelGame::~PanelGame() = default;

// Fills the raw pointers that the other methods mostly use without a null check. Nested parts are
// looked up inside their container, so heroHpBar, groupO2, groupExp and bossHpBar must be bound
// before their sprites.
void PanelGame::getExportNodeNames() {
  using E = ExportViewTool;
  textGameTime = E::bindRequired<GTextField>(*this, "textGameTime");
  textLevel = E::bindRequired<GTextField>(*this, "textLevel");
  textWaveLevel = E::bindRequired<GTextField>(*this, "textWaveLevel");
  textNightTip = E::bindRequired<GTextField>(*this, "textNightTip");
  textLeftAutoPickupTime = E::bindRequired<GTextField>(*this, "textLeftAutoPickupTime");
  textKillEnemyCount = E::bindRequired<GTextField>(*this, "textKillEnemyCount");
  textAwardExpCount = E::bindRequired<GTextField>(*this, "textAwardExpCount");
  debugInfo = E::bindRequired<GTextField>(*this, "debugInfo");

  heroHpBar = E::bindRequired<GComponent>(*this, "heroHpBar");
  spriteHp = E::bindRequired<GImage>(*heroHpBar, "spriteHp");
  groupO2 = E::bindRequired<GComponent>(*this, "groupO2");
  spriteO2 = E::bindRequired<GImage>(*groupO2, "spriteO2");
  groupExp = E::bindRequired<GComponent>(*this, "groupExp");
  spriteExp = E::bindRequired<GImage>(*groupExp, "spriteExp");
  spriteExpBar = E::bindRequired<GImage>(*this, "spriteExpBar");
  bossHpBar = E::bindRequired<GComponent>(*this, "bossHpBar");
  spriteBossHp = E::bindRequired<GComponent>(*bossHpBar, "spriteBossHp");
  comEnemyCount = E::bindRequired<GComponent>(*this, "comEnemyCount");
  comAwardExp = E::bindRequired<GComponent>(*this, "comAwardExp");

  joystick = E::bindRequired<CustomJoyStick>(*this, "joystick");
  comDayNight = E::bindRequired<CustomDayNightTime>(*this, "comDayNight");
  comBarExpOrEnemy = E::bindRequired<CustomCounterBar>(*this, "comBarExpOrEnemy");
  comBarCoin = E::bindRequired<CustomCounterBar>(*this, "comBarCoin");
  comBarItem1 = E::bindRequired<CustomCounterBar>(*this, "comBarItem1");
  comBarItem2 = E::bindRequired<CustomCounterBar>(*this, "comBarItem2");
  comBarItem3 = E::bindRequired<CustomCounterBar>(*this, "comBarItem3");
  comGameBox = E::bindRequired<CustomGameBox>(*this, "comGameBox");
  // Cleared first so binding again does not append six more. Index 0 holds btnBuildTower1, and
  // fillTower hands out tower ids in this order.
  btnBuildTowers.clear();
  for (int i = 1; i <= 6; ++i)
    btnBuildTowers.push_back(E::bindRequired<CustomBtnBuildTower>(*this, "btnBuildTower" + std::to_string(i)));

  buttonStartImm = E::bindButton(*this, "buttonStartImm", [this] { on_click_buttonStartImm(); });
  buttonAdLvup = E::bindButton(*this, "buttonAdLvup", [this] { on_click_buttonAdLvup(); });
  buttonAdBox = E::bindButton(*this, "buttonAdBox", [this] { on_click_buttonAdBox(); });
  buttonAdAutoPickup = E::bindButton(*this, "buttonAdAutoPickup", [this] { on_click_buttonAdAutoPickup(); });
  buttonAdx2 = E::bindButton(*this, "buttonAdx2", [this] { on_click_buttonAdx2(); });
  buttonOpenQuest = E::bindButton(*this, "buttonOpenQuest", [this] { on_click_buttonOpenQuest(); });
  buttonSetting = E::bindScaleButton(*this, "buttonSetting", [this] { on_click_buttonSetting(); });
  buttonRecycleTower = E::bindScaleButton(*this, "buttonRecycleTower", [this] { on_click_buttonRecycleTower(); });

  topGroup = E::bindRequired<GGroup>(*this, "topGroup");
  topLeft = E::bindRequired<GGroup>(*this, "topLeft");
  topRight = E::bindRequired<GGroup>(*this, "topRight");
  topRight2 = E::bindRequired<GGroup>(*this, "topRight2");
  bottomRight = E::bindRequired<GGroup>(*this, "bottomRight");
  groupQuest = E::bindRequired<GGroup>(*this, "groupQuest");
  groupBtnBuild = E::bindRequired<GGroup>(*this, "groupBtnBuild");

  spriteQuestBg = E::bindRequired<GImage>(*this, "spriteQuestBg");
  buildTowerFinger = E::bindRequired<GImage>(*this, "buildTowerFinger");
  listWeapon = E::bindRequired<GList>(*this, "listWeapon");
  listItem = E::bindRequired<GList>(*this, "listItem");
  listWater = E::bindRequired<GList>(*this, "listWater");
  listQuest = E::bindRequired<GList>(*this, "listQuest");
}

// ---- layout -------------------------------------------------------------------------------------

void PanelGame::onWeight() {
  // Visibility is decided first, because anchorEdges then recomputes group bounds over the members
  // still showing.
  layoutByMode();
  anchorEdges();
}

// Picks the function onUpdate will run for this mode, along with the bar icons and hidden parts.
// Without a map row the controller keeps its page, and isTaFangMode treats the map as one without
// a wall.
void PanelGame::layoutByMode() {
  auto* com = resTransform();
  const auto& map = GameManager::mapDb;
  if (auto* c = com ? com->getControllerAt(0) : nullptr; c && map) c->setSelectedIndex(map->uiMode);
  groupExp->setVisible(false);

  if (GameManager::isTaFangMode) {
    updateFun = [this] { updateMode_TaFangMap(); };
    comBarExpOrEnemy->setIcon(CustomCounterBar::State::Exp);
    comBarItem3->setIcon(CustomCounterBar::State::TuPoShi);
    // Each bar takes the map item at its own index: with one entry in showItems the first bar
    // shows it and the second is hidden.
    CustomCounterBar* itemBars[] = {comBarItem1, comBarItem2};
    for (size_t i = 0; i < 2; ++i) {
      if (map && map->showItems.size() > i) {
        itemBars[i]->setVisible(true);
        itemBars[i]->setItem(map->showItems[i]);
      } else {
        itemBars[i]->setVisible(false);
      }
    }
    // Must follow the loop, since it shows the first item bar again as the gem counter whatever
    // the loop decided. Making groupExp visible also makes updateHeroHp start filling spriteExp in
    // place of the hidden experience bar.
    if (!map || map->wallId.empty()) {
      comBarExpOrEnemy->setVisible(false);
      groupExp->setVisible(true);
      if (auto* c = com ? com->getController("tower") : nullptr) c->setSelectedIndex(1);
      comBarItem1->setVisible(true);
      comBarItem1->setIcon(CustomCounterBar::State::Gem);
    }
  } else if (GameManager::isPaTaMode) {
    updateFun = [this] { updateMode_PaTaMap(); };
    buttonStartImm->setVisible(false);
    comBarExpOrEnemy->setIcon(CustomCounterBar::State::Kill);
    buttonOpenQuest->setVisible(false);
    groupQuest->setVisible(false);
  } else {
    updateFun = [this] { updateMode_NormalMap(); };
    buttonStartImm->setVisible(false);
    comBarExpOrEnemy->setIcon(CustomCounterBar::State::Kill);
  }
}

void PanelGame::anchorEdges() {
  ObjExtentions::WidgetLeft(buttonOpenQuest);
  ObjExtentions::WidgetLeft(groupQuest);
  ObjExtentions::WidgetTop(buttonStartImm);
  ObjExtentions::WidgetTop(topGroup);
  ObjExtentions::WidgetRightTop(buttonSetting->guiNode());
  // The two right-hand rows close up over their hidden members.
  topRight->ensureBoundsCorrect();
  topRight2->ensureBoundsCorrect();
  ObjExtentions::WidgetRightTop(topRight);
  ObjExtentions::WidgetRightTop(topRight2);
  ObjExtentions::WidgetLeftTop(topLeft);
  ObjExtentions::WidgetRightBottom(bottomRight);
  ObjExtentions::WidgetRightBottom(groupBtnBuild);
  // These start hidden and wait for their moment: the oxygen and boss bars for a message, the
  // award tip for an early wave start, the finger for a tower choice.
  for (GObject* o : {static_cast<GObject*>(groupO2), static_cast<GObject*>(debugInfo),
                     static_cast<GObject*>(comAwardExp), static_cast<GObject*>(textNightTip),
                     static_cast<GObject*>(bossHpBar), static_cast<GObject*>(buildTowerFinger)})
    o->setVisible(false);
}

// ---- start --------------------------------------------------------------------------------------

void PanelGame::onLoaded() {
  // Registered before startGame, so messages sent while the battle sets itself up already reach
  // the HUD.
  registerMessages();
  if (GameManager::Inst) GameManager::Inst->startGame();
  // Goals and automatic cloud saving stay off for the length of the battle; Dispose switches both
  // back on.
  mGoal::setEnable(false);
  FileRecord::autoCloudEnable = false;
  setItemRenderers();
  refreshWeaponList();
  checkAdButtons();
  startOffer();
  mgrVideoRecorder::startRecordGameVideo();
  comGameBox->tryStart();

  // layoutByMode has already hidden the quest list and its button in this mode. Running
  // updateQuestList would show them again.
  if (GameManager::isPaTaMode) {
    writeWaveLevel();
    return;
  }
  updateQuestList();
  if (bQuestIsOpen) {
    // No owner: the timer outlives nothing but does nothing once the HUD is gone.
    auto self = handle<PanelGame>();
    questCollapseTimer = Timer::callLater(kQuestCollapseDelay, [self] {
      if (auto hud = self.lock()) hud->on_click_buttonOpenQuest();
    });
  } else {
    groupQuest->setVisible(false);
    // Page 1 is the closed state, the same page on_click_buttonOpenQuest selects when it folds the
    // list.
    if (auto* c = resTransform() ? resTransform()->getControllerAt(2) : nullptr) c->setSelectedIndex(1);
  }
}

// Every route ends in tryShowTowerSelect: at once when the offer does not apply, otherwise after
// the dialog is accepted or cancelled.
void PanelGame::startOffer() {
  if (GameManager::isPaTaMode || GameManager::isDeadMode ||
      !mgrAdv::checkActive(std::string(db::ADV_DB_ADVNAME::skill_fzq))) {
    tryShowTowerSelect();
    return;
  }
  // Paused before the dialog opens and resumed in goOn with the same bit, so the battle stands
  // still while the question is up.
  GameManager::pause(PauseFlag::skill_fzq);
  // The dialog outlives nothing it calls into: the HUD may be gone when it answers.
  auto self = handle<PanelGame>();
  auto goOn = [self] {
    // Resumed outside the handle check: the pause belongs to GameManager and must be lifted even
    // when the HUD is gone.
    GameManager::resume(PauseFlag::skill_fzq);
    if (auto hud = self.lock()) hud->tryShowTowerSelect();
  };
  auto ctx = std::make_shared<PanelAdDialogContext>();
  ctx->advName = db::ADV_DB_ADVNAME::skill_fzq;
  ctx->desc = ObjExtentions::Lang(kStartOfferTextId);
  ctx->sureCallback = [goOn] {
    // The skill is added before goOn, so the hero already has it when the battle continues.
    if (GameManager::Inst && GameManager::Inst->hero) GameManager::Inst->hero->addSkill(kStartOfferSkill);
    goOn();
  };
  ctx->cancleCallback = goOn;
  Director::openPanel<PanelAdDialog>(std::any(ctx), nullptr);
}

void PanelGame::tryShowTowerSelect() {
  // Tower selection applies to a started isTaFangMode battle without a wall; elsewhere this does
  // nothing.
  if (!GameManager::isTaFangMode || !GameManager::Inst || GameManager::Inst->wall) return;
  Director::openPanel<Panel_tower_select>();
}

// Handlers are registered under this and hold a raw pointer to it, which is why Dispose must
// remove them. Payloads are read with the pointer form of any_cast: a wrong type gives null
// instead of throwing. The type must match exactly, so a GAME_TIP carrying a const char* is
// ignored where a std::string is shown.
void PanelGame::registerMessages() {
  auto on = [this](std::string_view id, std::function<void(const std::any&)> fn) {
    QFEventDispatcher::RegisterEvent(id, this, std::move(fn));
  };
  on(MSG::GAME_FINISH, [this](const std::any&) { close(false); });
  on(MSG::GAME_HIT, [](const std::any&) {});
  on(MSG::ADD_SKILL, [this](const std::any&) { refreshWeaponList(); });
  // The payload has to be a shared_ptr to EntityBase itself; a shared_ptr to a derived class does
  // not match and adds no arrow.
  on(MSG::ADD_ARROW_ITEM, [this](const std::any& p) {
    if (const auto* entity = std::any_cast<std::shared_ptr<EntityBase>>(&p); entity && *entity) onMsgAddArrowItem(*entity);
  });
  on(MSG::ROLE_LEVEL_UP,
     [this](const std::any&) { textLevel->setText(ObjExtentions::Lang(kLevelTextId) + std::to_string(GameManager::curExpLevel)); });
  on(MSG::ROLE_REVIEVE, [this](const std::any&) { playReviveAngel(); });
  on(MSG::ADV_SHOW_SUC, [this](const std::any& p) {
    if (const auto* data = std::any_cast<AdvUserData>(&p)) onMsgAdvShowSuc(*data);
  });
  on(MSG::ADV_SHOW_FAIL, [this](const std::any& p) {
    const auto* data = std::any_cast<AdvUserData>(&p);
    onMsgAdvShowFail(data ? *data : AdvUserData{});
  });
  // The HUD keeps its own copy of the list because the row renderer indexes waterList. It is
  // replaced before the row count changes, and becomes empty when no battle exists.
  on(MSG::WATER_CHANGED, [this](const std::any&) {
    waterList = GameManager::Inst ? GameManager::Inst->waterList : std::vector<std::shared_ptr<EntityWater>>{};
    listWater->setNumItems(static_cast<int>(waterList.size()));
  });
  on(MSG::GAME_TIP, [this](const std::any& p) {
    if (const auto* text = std::any_cast<std::string>(&p)) showTip(*text);
  });
  on(MSG::FLY_EXP_TO_UI, [this](const std::any& p) {
    if (const auto* pos = std::any_cast<platform::Vector3>(&p)) flyGems(*pos);
  });
  on(MSG::HIDE_GAME_UI, [this](const std::any& p) {
    if (const auto* hide = std::any_cast<bool>(&p)) hideOrShow(*hide);
  });
  // A payload that is not a bool hides the bar. The fill returns to full on each message, so the
  // bar does not reappear with the level of the last dive.
  on(MSG::SHOW_O2_BAR, [this](const std::any& p) {
    const auto* shown = std::any_cast<bool>(&p);
    groupO2->setVisible(shown && *shown);
    setScaleX(spriteO2, 1);
  });
  on(MSG::SHOW_UI_MASK, [this](const std::any& p) {
    if (const auto* d = std::any_cast<float>(&p)) showScreenMask(*d);
  });
  on(MSG::SHOW_BOSS_HP, [this](const std::any& p) {
    const auto* shown = std::any_cast<bool>(&p);
    bossHpBar->setVisible(shown && *shown);
    spriteBossHp->setWidth(kBossBarWidth);
  });
  on(MSG::UPDATE_BOSS_HP, [this](const std::any& p) {
    if (const auto* f = std::any_cast<float>(&p)) setBossHp(*f);
  });
  on(MSG::QUEST_STATE_CHANGE, [this](const std::any& p) {
    if (const auto* e = std::any_cast<std::shared_ptr<QuestStateChangeEvent>>(&p); e && *e) {
      const auto& ev = **e;
      if (ev.questDb && ev.questDb->type == QUEST_TYPE::DAILY && ev.state == QUEST_STATE::FINISHED) updateQuestList();
    }
    // Outside the payload test on purpose of order: goal progress is flushed for every quest
    // change, while the list is rebuilt just for a finished daily quest.
    mGoal::flushRecord();
  });
  on(MSG::GAME_WAVE_START, [this](const std::any&) {
    if (GameManager::isPaTaMode) writeWaveLevel();
  });
  on(MSG::TOWER_SELECT, [this](const std::any&) { fillTower(); });
  on(MSG::GAME_ADD_CUSTOM_TOWER, [this](const std::any&) {
    // The first tower built: the hint has done its work.
    if (!buildTowerFinger) return;
    // The pointer is cleared together with the widget: later towers return early above, and
    // fillTower tests it before starting the hint again.
    buildTowerFinger->dispose();
    buildTowerFinger = nullptr;
  });
  on(MSG::ARROW_WARNING, [this](const std::any&) { onMsgArrowWarning(); });
  on(MSG::ADD_ARROW_FIXED, [this](const std::any& p) {
    if (const auto* point = std::any_cast<platform::Vector2>(&p)) onMsgAddArrowFixed(*point);
  });
}

// Renderers read the row's data from the list fields by index, so a field must be assigned before
// setNumItems is called for it. The range check skips a row whose index no longer fits the data.
void PanelGame::setItemRenderers() {
  listWeapon->itemRenderer = [this](int i, GObject* obj) {
    if (auto* row = dynamic_cast<CustomSKillShowItem*>(obj); row && i >= 0 && i < static_cast<int>(wpList.size()))
      row->setData(wpList[static_cast<size_t>(i)]);
  };
  listItem->itemRenderer = [this](int i, GObject* obj) {
    if (auto* row = dynamic_cast<CustomSKillShowItem*>(obj); row && i >= 0 && i < static_cast<int>(itemList.size()))
      row->setData(itemList[static_cast<size_t>(i)]);
  };
  listWater->itemRenderer = [this](int i, GObject* obj) {
    if (auto* row = dynamic_cast<CustomSKillShowItem*>(obj); row && i >= 0 && i < static_cast<int>(waterList.size()))
      row->setWater(waterList[static_cast<size_t>(i)]);
  };
  listQuest->itemRenderer = [this](int i, GObject* obj) {
    if (auto* row = dynamic_cast<CustomGameQuestItem*>(obj); row && i >= 0 && i < static_cast<int>(dailyList.size()))
      row->setData(dailyList[static_cast<size_t>(i)]);
  };
}

// Pickup is offered in isTaFangMode, level-up and box in the other modes, and double speed in both
// cases.
void PanelGame::checkAdButtons() {
  if (GameManager::isTaFangMode) {
    ScreenAdHooks::checkAdvUi("auto_pickup", buttonAdAutoPickup);
  } else {
    ScreenAdHooks::checkAdvUi("free_lvup", buttonAdLvup);
    ScreenAdHooks::checkAdvUi("free_box", buttonAdBox);
  }
  ScreenAdHooks::checkAdvUi("speed_x2", buttonAdx2);
}

// ---- lists --------------------------------------------------------------------------------------

void PanelGame::refreshWeaponList() {
  // Builds both lists from the hero, each skill group once and in order of first appearance:
  // groups 3, 5, 3 give rows 3 and 5. Without a battle or hero the rows stay as they were.
  auto* gm = GameManager::Inst;
  if (!gm || !gm->hero) return;
  std::vector<int> items;
  for (const auto& skill : gm->hero->skillList) {
    if (!skill || !skill->skillData) continue;
    const auto& data = *skill->skillData;
    // Weapon rows come from weaponList below, so skills of other types are passed over here, as
    // are items marked bRepeat.
    if (data.type != SkillStruct::SkillType::物品 || data.bRepeat) continue;
    if (std::find(items.begin(), items.end(), data.group) == items.end()) items.push_back(data.group);
  }
  std::vector<int> weapons;
  for (const auto& weapon : gm->hero->weaponList) {
    if (!weapon || !weapon->weaponDb) continue;
    int group = weapon->weaponDb->skillGroup;
    if (std::find(weapons.begin(), weapons.end(), group) == weapons.end()) weapons.push_back(group);
  }
  // Both fields are replaced before either count is set, since the renderers look up their rows in
  // them.
  wpList = std::move(weapons);
  itemList = std::move(items);
  listWeapon->setNumItems(static_cast<int>(wpList.size()));
  listItem->setNumItems(static_cast<int>(itemList.size()));
}

void PanelGame::updateQuestList() {
  // Hidden first, so the early return for an empty list leaves both the group and its button out
  // of sight. A missing quest manager counts as an empty list.
  groupQuest->setVisible(false);
  buttonOpenQuest->setVisible(false);
  dailyList = mgrDailyQuest::Inst ? mgrDailyQuest::Inst->getUnfinishedDaily() : std::vector<std::string>{};
  if (dailyList.empty()) return;
  listQuest->setNumItems(static_cast<int>(dailyList.size()));
  groupQuest->setVisible(true);
  buttonOpenQuest->setVisible(true);
}

// ---- per frame ----------------------------------------------------------------------------------

void PanelGame::onUpdate() {
  PanelBase::onUpdate();
  // Before the battle starts nothing below runs, so the bars and texts keep the values they were
  // laid out with.
  if (!GameManager::isStart) return;
  if (updateFun) updateFun();
  updateHeroHp();
  updateArrow();
  updateFixedArrow();
}

void PanelGame::updateHeroHp() {
  auto* gm = GameManager::Inst;
  if (!gm || !gm->hero || !gm->hero->bLoaded) return;
  Hero& hero = *gm->hero;
  // setXY works in the parent's coordinates, so the hero's world position is converted to that
  // space before the bar is dropped by kHpBarDrop.
  auto local = ToolsUI::worldToLocalPoint(heroHpBar->parent(), hero.positionV3());
  heroHpBar->setXY(local.x, local.y + kHpBarDrop);
  if (hero.onHurt) {
    // Riding the boat: the boat's health; without a boat the bar keeps its fill.
    if (auto boat = gm->getBoat(); boat && boat->roleData && boat->roleData->maxHp > 0)
      setScaleX(spriteHp, clamp01(boat->curHp() / boat->roleData->maxHp));
  } else if (hero.roleData && hero.roleData->maxHp > 0) {
    // 30 of 120 health gives an x scale of 0.25.
    setScaleX(spriteHp, clamp01(hero.curHp() / hero.roleData->maxHp));
  }
  // Oxygen and experience are worked out just while their groups show; SHOW_O2_BAR and
  // layoutByMode control that.
  if (groupO2->visible() && hero.o2ValueMax > 0) setScaleX(spriteO2, clamp01(hero.o2Value / hero.o2ValueMax));
  if (groupExp->visible() && GameManager::maxExp > 0)
    setScaleX(spriteExp, clamp01(GameManager::curExp / GameManager::maxExp));
}

// Seconds are cut to a whole number and the text is rebuilt when that number changes, so 59.9 and
// 59.1 share one write. The prefix is not compared: a call that changes it alone writes nothing.
void PanelGame::writeGameTime(float seconds, const std::string& prefix) {
  int whole = static_cast<int>(seconds);
  if (whole == gameTime) return;
  gameTime = whole;
  textGameTime->setText(prefix + Tools::formatTime(whole));
}

void PanelGame::updateMode_NormalMap() {
  if (GameManager::maxExp > 0) setScaleX(spriteExpBar, clamp01(GameManager::curExp / GameManager::maxExp));
  writeGameTime(GameManager::gameTime);
}

void PanelGame::updateMode_PaTaMap() { writeGameTime(GameManager::gameTime); }

void PanelGame::updateMode_TaFangMap() {
  // One snapshot serves the whole pass, so the countdown, wave index and kill counts belong
  // together. Time left means the countdown side of the HUD; zero or less means the kill counter
  // side.
  auto wave = HudSeams::readWave();
  if (wave.leftNextWaveTime > 0) {
    // Before isTaFangStart the countdown is not written and the wave cannot be called early,
    // though time is already set.
    if (GameManager::isTaFangStart) {
      comEnemyCount->setVisible(false);
      textGameTime->setVisible(true);
      writeGameTime(wave.leftNextWaveTime, ObjExtentions::Lang(kNextWaveTextId));
      buttonStartImm->setVisible(true);
    } else {
      buttonStartImm->setVisible(false);
    }
  } else {
    if (GameManager::isDeadMode) {
      // The countdown between waves uses this same text field; the wave text replaces it once per
      // new index.
      if (wave.curWaveIdx != curWave) {
        curWave = wave.curWaveIdx;
        textGameTime->setText(platform::codec::formatText(kDeadWaveText, curWave));
      }
    } else {
      // The countdown branch above shows the field again when the next wait begins.
      textGameTime->setVisible(false);
    }
    comEnemyCount->setVisible(true);
    // enemyCount begins at -1, so the first pass writes the counter and pulses even with zero
    // kills. With 3 kills of 10 the text is 3/10.
    if (wave.waveKillCount != enemyCount) {
      enemyCount = wave.waveKillCount;
      textKillEnemyCount->setText(platform::codec::formatText("{0}/{1}", wave.waveKillCount, wave.waveFinishCount));
      pulseKillCount();
    }
    buttonStartImm->setVisible(false);
  }
  comDayNight->updateTime();
  updateAutoPickup();
}

void PanelGame::pulseKillCount() {
  // Kills in quick succession restart the one existing sequence from scale 1 instead of stacking
  // several on the same widget.
  if (killCountTween.isActive()) {
    killCountTween.restart();
    return;
  }
  // The setter goes through a handle, since the tween can still tick after the counter widget is
  // gone.
  auto h = comEnemyCount->handle<GObject>();
  auto setScale = [h](const float& v) {
    if (auto n = h.lock()) n->setScale(v, v);
  };
  killCountTween = tw::sequence();
  killCountTween.append(tw::fromTo<float>(setScale, 1.0f, kPulseScale, kPulseTime));
  killCountTween.append(tw::fromTo<float>(setScale, kPulseScale, 1.0f, kPulseTime));
  // Kept after it finishes, otherwise the restart above would have no sequence left to reuse.
  killCountTween.setAutoKill(false);
  killCountTween.setTarget(platform::Ptr<platform::Object>(h));
}

void PanelGame::updateAutoPickup() {
  // Whole seconds are compared, as in writeGameTime: 4.9 and 4.2 both stand for 4. Running out
  // sets leftTime to -1, which no positive countdown can equal, so the next one writes its first
  // value.
  if (GameManager::leftAutoPickTime > 0) {
    int whole = static_cast<int>(GameManager::leftAutoPickTime);
    if (whole != leftTime) {
      leftTime = whole;
      textLeftAutoPickupTime->setText(Tools::formatTime(whole));
    }
  } else {
    leftTime = -1;
    textLeftAutoPickupTime->setText("");
  }
}

// ---- message effects ----------------------------------------------------------------------------

void PanelGame::showTip(const std::string& text) {
  textNightTip->setText(text);
  textNightTip->setVisible(true);
  // The end callback holds a handle because the breathing may finish after the text field was
  // disposed.
  auto h = textNightTip->handle<GObject>();
  ToolsUI::playBreathe(textNightTip, kTipSmallScale, kTipBigScale, kTipBreathTime, kTipBreaths, [h] {
    if (auto t = h.lock()) t->setVisible(false);
  });
}

void PanelGame::flyGems(platform::Vector3 worldPos) {
  auto from = ToolsUI::worldToLocalPoint(worldPos);
  auto* layer = Director::getLayer(PANEL_LAYER::BOTTOM);
  // The bar and the layer have different parents, so the bar's origin goes through global
  // coordinates into the layer's own. The position is used even when layoutByMode has hidden the
  // bar.
  auto target = layer->globalToLocal(comBarExpOrEnemy->localToGlobal({0, 0}));
  for (int i = 0; i < kFlyGemCount; ++i)
    mgrAlert::burstOutAndJumpTo(kGemUrl, kFlyGemTime, from, {target.x, target.y, 0}, kFlyGemScale);
}

void PanelGame::hideOrShow(bool hide) {
  // The running fade is dropped without jumping to its end, and the new one starts from the
  // present alpha: showing again at 0.4 goes from 0.4 to 1.
  GTween::kill(this, false, TweenProp::Alpha);
  GTween::to(alpha(), hide ? 0.0f : 1.0f, kHudFadeTime).setTarget(this, TweenProp::Alpha);
  if (hide) {
    // The touch is ended and the direction cleared along with hiding, because a finger still down
    // would otherwise leave the hero with its last direction.
    joystick->endTouch();
    joystick->setVisible(false);
    JoyStick::endDir();
  } else {
    joystick->setVisible(true);
  }
}

void PanelGame::showScreenMask(float seconds) {
  auto mask = std::dynamic_pointer_cast<CustomScreenMask>(UIPackage::createObjectFromURL(CustomScreenMask::URL));
  if (!mask) return;
  auto* layer = Director::getLayer(PANEL_LAYER::UI);
  layer->addChild(mask);
  // The pivot also acts as the anchor, so the position set next is the mask's centre rather than
  // its top left corner.
  mask->setPivot(0.5f, 0.5f, true);
  mask->setXY(layer->width() / 2, layer->height() / 2);
  mask->setAlpha(0);
  auto h = mask->handle<GObject>();
  float half = seconds / 2;
  // Half the time goes to darkening and half to clearing: 1 second gives 0.5 and 0.5. The second
  // tween starts from the first one's completion, and neither goes on if the mask has been
  // disposed.
  GTween::to(0.0f, 1.0f, half).setTarget(mask.get(), TweenProp::Alpha).onComplete([h, half] {
    auto m = h.lock();
    if (!m) return;
    GTween::to(1.0f, 0.0f, half).setTarget(m.get(), TweenProp::Alpha).onComplete([h] { disposeLater(h); });
  });
}

void PanelGame::playReviveAngel() {
  auto angel = std::dynamic_pointer_cast<CustomAngelAnim>(UIPackage::createObjectFromURL(CustomAngelAnim::URL));
  auto* com = resTransform();
  if (!angel || !com) return;
  auto* root = GRoot::inst();
  // The screen centre is taken in root coordinates and converted to the panel's own, because the
  // angel becomes a child of this panel and its position is relative to it.
  auto centre = com->globalToLocal(root->localToGlobal({root->width() / 2, root->height() / 2}));
  angel->setPivot(0.5f, 0.5f, true);
  angel->setXY(centre.x, centre.y);
  com->addChild(angel);
  auto h = angel->handle<GObject>();
  angel->onPlayEnd = [h] { disposeLater(h); };
}

// The boss bar is sized by width, not scale: 0.25 gives a quarter of kBossBarWidth, and values
// outside 0 to 1 are cut to the ends.
void PanelGame::setBossHp(float fraction) { spriteBossHp->setWidth(clamp01(fraction) * kBossBarWidth); }

void PanelGame::writeWaveLevel() {
  auto wave = HudSeams::readWave();
  // The index counts from zero, so index 4 is written as 5. Without a wave spawner the index is -1
  // and the text shows 0.
  textWaveLevel->setText(platform::codec::formatText(ObjExtentions::Lang(kFloorTextId), wave.curWaveIdx + 1));
}

// ---- off-screen arrows --------------------------------------------------------------------------

std::shared_ptr<CustomArrowItem> PanelGame::takeArrow() {
  // Reuses a pooled arrow when there is one and builds one otherwise. The result may be null if
  // the object cannot be created as an arrow, so callers must check. Either way it is attached to
  // this HUD again.
  auto arrow = Pool::Inst().getByKey<CustomArrowItem>(kArrowPoolKey, false);
  if (!arrow) arrow = std::dynamic_pointer_cast<CustomArrowItem>(UIPackage::createObject("main", "CustomArrowItem"));
  if (arrow) resTransform()->addChild(arrow);
  return arrow;
}

void PanelGame::putArrow(const std::shared_ptr<CustomArrowItem>& arrow) {
  if (!arrow) return;
  // Detached before pooling, since takeArrow adds it to whichever HUD asks next.
  if (auto* parent = arrow->parent()) parent->removeChild(arrow.get());
  Pool::Inst().putByKey(kArrowPoolKey, arrow);
}

// Puts the arrow where the line from the map centre to the target leaves the screen. With the
// centre at 0,0 and the right edge at x 5, a target at 20,0 places it at 5,0. Without a crossing,
// point keeps the value the caller passed in.
void PanelGame::placeArrow(CustomArrowItem& arrow, platform::Vector2 target, platform::Vector2& point) {
  platform::Vector2 crossing;
  if (QFMath::segment_rect({GameMap::center.x, GameMap::center.y}, target, GameMap::screenRect, crossing)) point = crossing;
  auto local = ToolsUI::worldToLocalPoint(resTransform(), {point.x, point.y, 0});
  arrow.setXY(local.x, local.y);
  arrow.setVisible(true);
}

void PanelGame::onMsgAddArrowItem(const std::shared_ptr<EntityBase>& entity) {
  // One arrow per entity: a repeated message for a tracked one is ignored.
  for (const auto& [tracked, arrow] : dropBoxList)
    if (tracked == entity) return;
  auto arrow = takeArrow();
  if (!arrow) return;
  dropBoxList.emplace_back(entity, arrow);
  if (dynamic_cast<TowerDeadBase*>(entity.get())) arrow->setTowerRedArrow();
  // Placed at once instead of waiting for the next frame; an entity that is already dead gives its
  // arrow back here.
  updateArrow();
}

void PanelGame::updateArrow() {
  platform::Vector2 point;
  // Over a copy: entries go during the pass.
  auto pass = dropBoxList;
  for (const auto& [entity, arrow] : pass) {
    // alwaysShowArrowInUi keeps the arrow of a dead entity. For the others the entry leaves the
    // real list, while the copy still holds both shared pointers, so arrow stays valid for
    // putArrow.
    if (entity->isDead && !entity->alwaysShowArrowInUi) {
      std::erase_if(dropBoxList, [&](const auto& e) { return e.first == entity; });
      putArrow(arrow);
    } else if (!entity->bLoaded || entity->isVisible()) {
      // Hidden but kept in the list, ready for when the entity leaves the screen.
      arrow->setVisible(false);
    } else {
      placeArrow(*arrow, entity->position(), point);
      arrow->setItem(entity);
    }
  }
}

void PanelGame::onMsgAddArrowFixed(platform::Vector2 point) {
  platform::log::info(kAddArrowFixedLog);
  auto arrow = takeArrow();
  if (!arrow) return;
  // The point is wrapped in a shared pointer so that the entry has an identity: two arrows for the
  // same spot remain separate, and erasing by pointer removes exactly one.
  fixedArrowList.emplace_back(std::make_shared<FixedArrowData>(FixedArrowData{point}), arrow);
  updateFixedArrow();
}

void PanelGame::updateFixedArrow() {
  platform::Vector2 point;
  // Fixed arrows live during free time. The first pass outside it returns them all to the pool,
  // including one just added by onMsgAddArrowFixed.
  const bool freeTime = GameManager::Inst && GameManager::Inst->isFreeTime();
  auto pass = fixedArrowList;
  for (const auto& [data, arrow] : pass) {
    if (!freeTime) {
      std::erase_if(fixedArrowList, [&](const auto& e) { return e.first == data; });
      putArrow(arrow);
    } else if (GameMap::screenRect.contains(data->pos)) {
      // The spot itself is in view, so no pointer is needed until the screen moves away from it.
      arrow->setVisible(false);
    } else {
      placeArrow(*arrow, data->pos, point);
      arrow->setEnemyArrow(data->pos);
    }
  }
}

void PanelGame::onMsgArrowWarning() {
  for (const auto& [entity, arrow] : dropBoxList) arrow->playRedAnim();
}

// ---- buttons ------------------------------------------------------------------------------------

namespace {
// The four ad buttons: their point, pause bit, question and whether developer mode sends them to
// the cheat list instead.
struct AdButton {
  const char* point;
  int bit;
  const char* question;
  bool cheatInDeveloperMode;
};
constexpr AdButton kAdLvup{"free_lvup", PauseFlag::free_lvup, "是否觀看視頻升級", true};
constexpr AdButton kAdBox{"free_box", PauseFlag::free_box, "是否觀看視頻獲得寶箱", false};
constexpr AdButton kAdAutoPickup{"auto_pickup", PauseFlag::auto_pickup, "是否觀看廣告自動拾取", true};
constexpr AdButton kAdx2{"speed_x2", PauseFlag::speed_x2, "是否觀看視頻獲得二倍速", true};
constexpr const AdButton* kAdButtons[] = {&kAdLvup, &kAdBox, &kAdAutoPickup, &kAdx2};

// Compares by text and returns null for a name outside the four, so the failure handler leaves
// pauses it does not own alone.
const AdButton* adButtonOf(const std::string& point) {
  for (const AdButton* b : kAdButtons)
    if (point == b->point) return b;
  return nullptr;
}

void clickAdButton(const AdButton& b) {
  // A tap during any pause is dropped, which also covers a second tap once the ad's own bit is
  // set.
  if (GameManager::isPause()) return;
  if (GConst::daren_mode && b.cheatInDeveloperMode) {
    mgrAlert::alertGameDebug();
    return;
  }
  // Copied into locals so the callback owns its values and does not depend on the reference it was
  // called with.
  const std::string point = b.point;
  const int bit = b.bit;
  mgrAdv::requestRewardedAd(point, b.question, [point, bit] {
    // Paused before the request so an answer during it still finds the bit; a refused request
    // gets no answer at all and must not leave the battle paused.
    GameManager::pause(bit);
    if (!mgrAdv::dispatchAdv(point, std::nullopt, true, false)) GameManager::resume(bit);
  });
}

constexpr float kAwardTipRise = 60;
constexpr float kAwardTipGrow = 0.15f;
constexpr float kAwardTipStay = 1;
constexpr float kAwardTipFade = 0.5f;
constexpr float kQuestToggleTime = 0.2f;
constexpr int kQuestController = 2;
// Starting value for the nearest search; a building at this distance or further is not picked.
constexpr float kRecycleFar = 1000000;
constexpr float kBuildButtonStep = 0.1f;
constexpr float kFingerWait = 0.3f;
constexpr float kFingerSwing = -30;
constexpr float kFingerSwingTime = 0.4f;
}  // namespace

void PanelGame::on_click_buttonAdLvup() { clickAdButton(kAdLvup); }
void PanelGame::on_click_buttonAdBox() { clickAdButton(kAdBox); }
void PanelGame::on_click_buttonAdAutoPickup() { clickAdButton(kAdAutoPickup); }
void PanelGame::on_click_buttonAdx2() { clickAdButton(kAdx2); }

// Gives the reward for the named ad point and then lifts the pause clickAdButton set. A missing
// name becomes empty and matches none of the four. Three of the rewards hide their button, so they
// are taken once; pickup leaves its button showing.
void PanelGame::onMsgAdvShowSuc(const AdvUserData& data) {
  const std::string name = data.advName ? *data.advName : std::string();
  if (name == kAdLvup.point) {
    mgrSkill::alertSkillPanel(-1);
    buttonAdLvup->setVisible(false);
    GameManager::resume(kAdLvup.bit);
  } else if (name == kAdBox.point) {
    mgrSkill::alertBox(static_cast<int>(EntityDropType::Box1));
    buttonAdBox->setVisible(false);
    GameManager::resume(kAdBox.bit);
  } else if (name == kAdAutoPickup.point) {
    if (GameManager::Inst) GameManager::Inst->pickupAllItem();
    GameManager::resume(kAdAutoPickup.bit);
  } else if (name == kAdx2.point) {
    // Time scale is global and outlasts the HUD, so Dispose sets it back to 1.
    platform::Time::setTimeScale(2);
    buttonAdx2->setVisible(false);
    GameManager::resume(kAdx2.bit);
  }
}

void PanelGame::onMsgAdvShowFail(const AdvUserData& data) {
  const std::string name = data.advName ? *data.advName : std::string();
  platform::log::info(kAdvFailLog + name);
  // No reward and no button change: the battle just continues, and the player may try again.
  if (const AdButton* b = adButtonOf(name)) GameManager::resume(b->bit);
}

void PanelGame::on_click_buttonStartImm() {
  auto* gm = GameManager::Inst;
  if (!gm || !gm->monCreater) return;
  MonsterCreater& waves = *gm->monCreater;
  // The reward comes from this row, in proportion to the waiting time being given up.
  const db_d::level_db* row = waves.lastWaveDb();
  // No previous row, or one without free time: nothing to pay for.
  const float r = row && row->deltaTime > 0 ? clamp01(waves.leftNextWaveTime / static_cast<float>(row->deltaTime)) : 0.0f;
  // Cleared after r has been computed from it. The wave is called early even when the award below
  // turns out to be nothing.
  waves.leftNextWaveTime = 0;
  // With 15 of 20 seconds left and 10 experience, r is 0.75 and 7.5 rounds to 8. In the default
  // rounding mode halves go to the even number, so 2.5 gives 2.
  const int award = row ? static_cast<int>(std::nearbyint(r * static_cast<float>(row->exp))) : 0;
  if (award < 1) return;
  gm->addExp(static_cast<float>(award));
  showAwardTip(award);
}

void PanelGame::showAwardTip(int award) {
  // The resting height is read once, while the tip has not been moved. Reading it during a running
  // tip would shift each later one.
  if (originTipY < 0) originTipY = comAwardExp->y();
  // Stopped before the widget is reset, or the old sequence would go on fading the new tip and
  // hide it early.
  awardTipTween.kill();
  comAwardExp->setVisible(true);
  textAwardExpCount->setText("+" + std::to_string(award));
  comAwardExp->setScale(0, 0);
  comAwardExp->setAlpha(1);
  // Starts 60 below its resting place, as y grows downward: with a rest at 200 it appears at 260
  // and rises while fading.
  comAwardExp->setY(originTipY + kAwardTipRise);
  auto h = comAwardExp->handle<GObject>();
  const float from = originTipY + kAwardTipRise, to = originTipY;
  auto setScale = [h](const float& v) {
    if (auto n = h.lock()) n->setScale(v, v);
  };
  auto setAlpha = [h](const float& v) {
    if (auto n = h.lock()) n->setAlpha(v);
  };
  auto setY = [h](const float& v) {
    if (auto n = h.lock()) n->setY(v);
  };
  // Grows for 0.15, stays for 1, then fades for 0.5 with the rise joined to the fade: 1.65 in
  // total before it is hidden.
  awardTipTween = tw::sequence();
  awardTipTween.append(tw::fromTo<float>(setScale, 0.0f, 1.0f, kAwardTipGrow).setEase(tw::Ease::OutBack));
  awardTipTween.appendInterval(kAwardTipStay);
  awardTipTween.append(tw::fromTo<float>(setAlpha, 1.0f, 0.0f, kAwardTipFade));
  awardTipTween.join(tw::fromTo<float>(setY, from, to, kAwardTipFade));
  awardTipTween.appendCallback([h] {
    if (auto n = h.lock()) n->setVisible(false);
  });
  awardTipTween.setTarget(platform::Ptr<platform::Object>(h));
}

void PanelGame::on_click_buttonRecycleTower() {
  auto* gm = GameManager::Inst;
  if (!gm || !gm->hero) return;
  const platform::Vector3 at = gm->hero->positionV3();
  std::shared_ptr<EntityBuilding> nearest;
  float best = kRecycleFar;
  for (const auto& b : gm->buildingList) {
    // Dead buildings and those of type TowerDeadBase cannot be recycled.
    if (!b || b->isDead || dynamic_cast<TowerDeadBase*>(b.get())) continue;
    const float d = platform::Vector3::distance(b->positionV3(), at);
    // Strictly nearer wins, so of two buildings at equal distance the one earlier in the list is
    // taken.
    if (d < best) {
      best = d;
      nearest = b;
    }
  }
  if (!nearest) return;
  const std::string id = nearest->roleDb ? nearest->roleDb->id : std::string();
  // No cap: the price comes back whole.
  GameManager::curDiamond += static_cast<float>(mgrTower::getTowerBuildPrice(id, GameManager::mapId()));
  gm->removeTower(*nearest);
}

void PanelGame::on_click_buttonOpenQuest() {
  // Taps during the animation are ignored, so the flag and the page cannot flip again before the
  // fold has ended.
  if (bIsOpening) return;
  bIsOpening = true;
  bQuestIsOpen = !bQuestIsOpen;
  const bool open = bQuestIsOpen;
  // Shown before unfolding so the growth can be seen; when folding, the group is hidden in the
  // completion callback instead.
  if (open) groupQuest->setVisible(true);
  const float to = open ? 1.0f : 0.0f;
  GTween::kill(listQuest, false, TweenProp::ScaleY);
  GTween::kill(spriteQuestBg, false, TweenProp::ScaleY);
  GTween::to(listQuest->scaleY(), to, kQuestToggleTime).setTarget(listQuest, TweenProp::ScaleY);
  auto self = handle<PanelGame>();
  // Both tweens have the same length, so the background's completion stands for the pair and
  // releases bIsOpening.
  GTween::to(spriteQuestBg->scaleY(), to, kQuestToggleTime).setTarget(spriteQuestBg, TweenProp::ScaleY).onComplete([self] {
    auto hud = self.lock();
    if (!hud) return;
    hud->bIsOpening = false;
    // bQuestIsOpen is used here without the object, as it is static: the open or closed choice
    // carries over to the next battle's HUD.
    hud->groupQuest->setVisible(bQuestIsOpen);
  });
  if (auto* c = resTransform() ? resTransform()->getControllerAt(kQuestController) : nullptr) c->setSelectedIndex(open ? 0 : 1);
}

void PanelGame::on_click_buttonSetting() { Director::openPanel<Panel_zanting>(); }

void PanelGame::fillTower() {
  std::vector<std::string> ids;
  for (const auto& id : mgrMap::selectTowerIds)
    if (!id.empty()) ids.push_back(id);
  // Empty ids were squeezed out above, so the choice a, empty, b fills the first two buttons and
  // hides the rest. The value passed along grows by 0.1 per button: 0.1, 0.2, 0.3.
  for (size_t k = 0; k < btnBuildTowers.size(); ++k) {
    CustomBtnBuildTower* button = btnBuildTowers[k];
    if (k < ids.size()) {
      button->setVisible(true);
      button->setTowerId(ids[k], static_cast<float>(k + 1) * kBuildButtonStep);
    } else {
      button->setVisible(false);
    }
  }
  if (!buildTowerFinger) return;
  auto finger = buildTowerFinger->handle<GObject>();
  // Counts the empty choices too: three entries give 0.3 plus 0.3, so the finger appears after
  // 0.6.
  const float delay = static_cast<float>(mgrMap::selectTowerIds.size()) * kBuildButtonStep + kFingerWait;
  // Owned by the hand: gone with it once the first tower stands.
  Timer::callLater(
      delay,
      [finger] {
        auto hand = finger.lock();
        if (!hand) return;
        hand->setVisible(true);
        // Swings to -30 degrees and back without end; disposing the finger is what stops it.
        GTween::to(hand->rotation(), kFingerSwing, kFingerSwingTime)
            .setTarget(hand.get(), TweenProp::Rotation)
            .setEase(EaseType::SineIn)
            .setRepeat(-1, true);
      },
      TimerOwner(finger));
}

// ---- close --------------------------------------------------------------------------------------

void PanelGame::Dispose() {
  PanelBase::Dispose();
  // Drops every handler registered under this in one call; left in place, they would call into a
  // destroyed HUD.
  QFEventDispatcher::RemoveEvent(this);
  // The arrows went with the HUD; their targets go with the battle.
  dropBoxList.clear();
  fixedArrowList.clear();
  // Comes after the arrow lists are emptied, because those hold shared pointers that would keep
  // battle entities alive past it.
  GameManager::destroy();
  mGoal::setEnable(true);
  FileRecord::autoCloudEnable = true;
  // Sent once saving is enabled again, so progress made during the battle goes out now.
  FileRecord::sendCloudRecord();
  platform::Time::setTimeScale(1);
}
