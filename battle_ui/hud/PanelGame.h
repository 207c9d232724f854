// The battle HUD, open for the whole of a battle: it starts the battle once built, shows the
// hero's health, experience, oxygen and boss bars, the time and wave texts, the counters and the
// lists of owned weapon and item groups, running potions and daily quests, and reacts to the
// battle's messages, and points arrows at what matters off screen. Closing it destroys the battle
// and turns goal saving and cloud sending back on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui/PanelBase.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class GButton;
class GGroup;
class GImage;
class GList;
class GTextField;
}  // namespace platform::ui
struct AdvUserData;
class CustomArrowItem;
class CustomBtnBuildTower;
class CustomCounterBar;
class CustomDayNightTime;
class CustomGameBox;
class CustomJoyStick;
class EntityBase;
class EntityWater;
class ScaleButton;
class Timer;

class PanelGame : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/PanelGame";
  static constexpr float kBossBarWidth = 470;
  // The health bar sits this far below the hero (UI y grows downward).
  static constexpr float kHpBarDrop = 35;
  static constexpr float kQuestCollapseDelay = 5;
  static constexpr int kFlyGemCount = 10;
  static constexpr const char* kGemUrl = "ui://main/Gem1";
  static constexpr const char* kLevelTextId = "13";
  static constexpr const char* kNextWaveTextId = "15";
  static constexpr const char* kFloorTextId = "990";
  static constexpr const char* kDeadWaveText = "当前波次:{0}";
  static constexpr const char* kAdvFailLog = "on msg adv fail:";

  // Kept across battles.
  static inline bool showInfo = true;
  static inline int gameTime = -1;
  static inline int enemyCount = -1;
  static inline bool bQuestIsOpen = true;

  // Sends "GAME_START" at once.
  PanelGame();
  ~PanelGame() override;

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "游戏界面"; }
  void getExportNodeNames() override;
  void onWeight() override;
  void onLoaded() override;
  void onUpdate() override;
  void Dispose() override;

  void refreshWeaponList();
  void updateQuestList();
  void updateHeroHp();
  void updateMode_NormalMap();
  void updateMode_TaFangMap();
  void updateMode_PaTaMap();
  void updateAutoPickup();
  // Offers the replicator skill for a video ("skill_fzq") once at the start, then the tower selection.
  void startOffer();
  void tryShowTowerSelect();

  // Message effects.
  void showTip(const std::string& text);
  void flyGems(platform::Vector3 worldPos);
  void hideOrShow(bool hide);
  void showScreenMask(float seconds);
  void playReviveAngel();
  void setBossHp(float fraction);
  void writeWaveLevel();

  // Off-screen arrows: entities tracked until they die (or for ever when they always show one),
  // and fixed points during the free time they were made in. Both come from the pool "box_arrow".
  struct FixedArrowData {
    platform::Vector2 pos;
  };
  static constexpr const char* kArrowPoolKey = "box_arrow";
  static constexpr const char* kAddArrowFixedLog = "---> onMsgAddArrowFixed ";
  void onMsgAddArrowItem(const std::shared_ptr<EntityBase>& entity);
  void updateArrow();
  void onMsgAddArrowFixed(platform::Vector2 point);
  void updateFixedArrow();
  void onMsgArrowWarning();
  // In the order they came.
  std::vector<std::pair<std::shared_ptr<EntityBase>, std::shared_ptr<CustomArrowItem>>> dropBoxList;
  std::vector<std::pair<std::shared_ptr<FixedArrowData>, std::shared_ptr<CustomArrowItem>>> fixedArrowList;

  // The HUD's buttons. An ad button does nothing while any pause bit is set; it pauses with its
  // own bit from the request to the answer.
  void on_click_buttonStartImm();
  void on_click_buttonAdLvup();
  void on_click_buttonAdBox();
  void on_click_buttonAdAutoPickup();
  void on_click_buttonAdx2();
  void on_click_buttonOpenQuest();
  void on_click_buttonSetting();
  void on_click_buttonRecycleTower();
  void onMsgAdvShowSuc(const AdvUserData& data);
  void onMsgAdvShowFail(const AdvUserData& data);
  // "TOWER_SELECT": button k builds the k-th picked tower, the others hide; the hint hand follows.
  void fillTower();

  std::vector<int> wpList;
  std::vector<int> itemList;
  // The battle's running potions (GameManager::waterList), refreshed on "WATER_CHANGED".
  std::vector<std::shared_ptr<EntityWater>> waterList;
  std::vector<std::string> dailyList;
  std::function<void()> updateFun;
  int curWave = -1;
  platform::tween::Sequence killCountTween;
  platform::tween::Sequence awardTipTween;
  int leftTime = -1;
  float originTipY = -1;
  bool bIsOpening = false;
  // The 5 s auto-collapse of the quest list (it holds the HUD weakly); empty when none was armed.
  std::weak_ptr<Timer> questCollapseTimer;

  // Texts.
  platform::ui::GTextField* textGameTime = nullptr;
  platform::ui::GTextField* textLevel = nullptr;
  platform::ui::GTextField* textWaveLevel = nullptr;
  platform::ui::GTextField* textNightTip = nullptr;
  platform::ui::GTextField* textLeftAutoPickupTime = nullptr;
  platform::ui::GTextField* textKillEnemyCount = nullptr;
  platform::ui::GTextField* textAwardExpCount = nullptr;
  platform::ui::GTextField* debugInfo = nullptr;
  // Bars.
  platform::ui::GComponent* heroHpBar = nullptr;
  platform::ui::GImage* spriteHp = nullptr;
  platform::ui::GComponent* groupO2 = nullptr;
  platform::ui::GImage* spriteO2 = nullptr;
  platform::ui::GComponent* groupExp = nullptr;
  platform::ui::GImage* spriteExp = nullptr;
  platform::ui::GImage* spriteExpBar = nullptr;
  platform::ui::GComponent* bossHpBar = nullptr;
  platform::ui::GComponent* spriteBossHp = nullptr;
  platform::ui::GComponent* comEnemyCount = nullptr;
  platform::ui::GComponent* comAwardExp = nullptr;
  // Widgets.
  CustomJoyStick* joystick = nullptr;
  CustomDayNightTime* comDayNight = nullptr;
  CustomCounterBar* comBarExpOrEnemy = nullptr;
  CustomCounterBar* comBarCoin = nullptr;
  CustomCounterBar* comBarItem1 = nullptr;
  CustomCounterBar* comBarItem2 = nullptr;
  CustomCounterBar* comBarItem3 = nullptr;
  CustomGameBox* comGameBox = nullptr;
  std::vector<CustomBtnBuildTower*> btnBuildTowers;
  // Buttons.
  platform::ui::GButton* buttonStartImm = nullptr;
  platform::ui::GButton* buttonAdLvup = nullptr;
  platform::ui::GButton* buttonAdBox = nullptr;
  platform::ui::GButton* buttonAdAutoPickup = nullptr;
  platform::ui::GButton* buttonAdx2 = nullptr;
  platform::ui::GButton* buttonOpenQuest = nullptr;
  std::shared_ptr<ScaleButton> buttonSetting;
  std::shared_ptr<ScaleButton> buttonRecycleTower;
  // Layout groups.
  platform::ui::GGroup* topGroup = nullptr;
  platform::ui::GGroup* topLeft = nullptr;
  platform::ui::GGroup* topRight = nullptr;
  platform::ui::GGroup* topRight2 = nullptr;
  platform::ui::GGroup* bottomRight = nullptr;
  platform::ui::GGroup* groupQuest = nullptr;
  platform::ui::GGroup* groupBtnBuild = nullptr;
  // Images and lists.
  platform::ui::GImage* spriteQuestBg = nullptr;
  platform::ui::GImage* buildTowerFinger = nullptr;
  platform::ui::GList* listWeapon = nullptr;
  platform::ui::GList* listItem = nullptr;
  platform::ui::GList* listWater = nullptr;
  platform::ui::GList* listQuest = nullptr;

 private:
  void registerMessages();
  void layoutByMode();
  void anchorEdges();
  void setItemRenderers();
  void checkAdButtons();
  // Rewrites the time text when its whole second differs from the static cache.
  void writeGameTime(float seconds, const std::string& prefix = {});
  void pulseKillCount();
  void showAwardTip(int award);
  std::shared_ptr<CustomArrowItem> takeArrow();
  void putArrow(const std::shared_ptr<CustomArrowItem>& arrow);
  // Shows the arrow where the line from the screen centre to `target` leaves the screen; `point`
  // keeps the last crossing of the pass for a target no side is crossed for.
  void placeArrow(CustomArrowItem& arrow, platform::Vector2 target, platform::Vector2& point);
};
