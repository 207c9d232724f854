// The battle HUD's smaller widgets whose behaviour comes with their own features: the day/night
// clock and its dials, the weapon, item and potion rows and the daily-quest rows, the flying
// crate and the tower build buttons. Each binds its children now, so the HUD is built whole; the
// calls the HUD makes on them do nothing yet.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/ui/CustomButton.h"
#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GButton;
class GTweener;
class GImage;
class GLoader;
class GTextField;
}  // namespace platform::ui
namespace db_d {
struct quest_db;
struct role_db;
}  // namespace db_d
enum class QUEST_STATE : int;
struct GoalUserData;
struct QuestStateChangeEvent;
class EntityWater;
class EntityWeapon;
class ScaleButton;

class CustomTimeBar : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomTimeBar";
  static constexpr float kFadeTime = 0.3f;
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override;
  // Page 0 (day) or 1 (night) of the dial's and the hand's controller 0.
  void setDay(bool day);
  // Every segment dark again.
  void reset();
  // Lights the segment of phase progress t (0 to 1): one per eighth, only when it changes.
  void updateTime(float t);
  // The hand turns a full circle over the phase; its icon stays upright.
  void updateArrow(float t);

  std::array<platform::ui::GLoader*, 8> allPoints{};
  platform::ui::GComponent* comArrow = nullptr;
  platform::ui::GLoader* spriteTimeArrow = nullptr;
  int curIndex = -1;
};

class CustomDayNightTime : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomDayNightTime";
  static constexpr const char* kDayTextId = "8";
  static constexpr const char* kNightTipTextId = "989";
  // The night warning comes this many seconds before nightfall.
  static constexpr float kNightTipAhead = 5;
  // The phase the clock shows; every new clock starts at night so the first update turns to the
  // day (the developer rows flip it).
  static inline bool isDay = true;
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override;
  // The clock's per-frame step in tower-defence maps: the dials, the night warning and the day
  // and night tint of the map and the hero's shadow. Without a day/night spawner the clock hides.
  void updateTime();
  // Turns the dials when the spawner's phase differs from the shown one.
  void updateState();

  CustomTimeBar* comBarDay = nullptr;
  CustomTimeBar* comBarNight = nullptr;
  platform::ui::GTextField* textDayTime = nullptr;
  bool alertNightTip = false;
};

class CustomSKillShowItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomSKillShowItem";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // A row of a skill group (weapon and item lists): the group's icon, and the reload fill of the
  // hero's weapon of the group (hidden without one).
  void setData(int group);
  // A row of a running potion: the fill follows the potion's tick.
  void setWater(std::shared_ptr<EntityWater> running);
  void onUpdate() override;

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GImage* progressBar = nullptr;
  int skillGroup = 0;
  std::shared_ptr<EntityWeapon> weapon;
  std::shared_ptr<EntityWater> water;
};

class CustomGameQuestItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomGameQuestItem";
  std::string getSourceName() override { return URL; }
  static constexpr const char* kAmountSeparator = " / ";
  void getExportNodeNames() override;
  // Listens to quest state changes and goal progress for as long as the row lives.
  void onCreate() override;
  // The daily quest's row; hidden without its table row or its record.
  void setData(const std::string& id);
  // Page 1 when the reward can be claimed; in progress page 0 with the goal's amount.
  void updateQuestState();
  // The text "cur / need" and the fill of the quest's goals (the last goal shows).
  void updateCurAndNeedAmount();
  void on_click_buttonTake();
  void onMsgQuestStateChange(const QuestStateChangeEvent& e);
  void onMsgUpdateGoalAmount(const GoalUserData& data);

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GLoader* spriteProgress = nullptr;
  platform::ui::GTextField* textProgress = nullptr;
  platform::ui::GButton* buttonTake = nullptr;
  std::shared_ptr<db_d::quest_db> questDb;
  QUEST_STATE questState;
};

class CustomGameBox : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomGameBox";
  // Legs run between the two edges of the 1024-wide design, 10 s each, at a height of 100 to 426.
  static constexpr float kDesignWidth = 1024;
  static constexpr float kStartY = 200;
  static constexpr int kMinY = 100;
  static constexpr int kMaxY = 426;
  static constexpr float kLegTime = 10;
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Crates of this battle: the remote configuration's count.
  void onCreate() override;
  // Hides the crate and arms the next one: the first only when both its ad points are active, after
  // the start delay; later ones after the shorter delay. The timer is the crate's own and runs while
  // the battle is paused.
  void tryStart();
  void showBox();
  void moveToNext();
  // Opens the offer screen, which re-arms the crate when it goes.
  void on_click_buttonClick();

  platform::ui::GObject* buttonClick = nullptr;
  std::shared_ptr<ScaleButton> buttonClickFeedback;
  int startCount = 0;
  bool bLeft = false;
  // The current leg; null while the crate stands still.
  platform::ui::GTweener* tweener = nullptr;
};

class CustomBtnBuildTower : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomBtnBuildTower";
  static constexpr const char* kNoGemsTip = "宝石不足";
  static constexpr const char* kNoRoomTip = "无法建造";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Hidden (scale 0) until a tower is assigned.
  void onCreate() override;

  // The tower and its price; the button grows in after tweenDelay + 0.2 s.
  void setTowerId(const std::string& id, float tweenDelay);
  // Pays the price (read again now) only once the tower stands under the hero.
  void onClickBtn();

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GTextField* textPrice = nullptr;
  std::string towerId;
  std::shared_ptr<db_d::role_db> towerDb;
};
