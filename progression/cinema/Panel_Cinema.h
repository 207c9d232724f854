// The story player: plays a loaded story step by step. Each step starts its clips at their start
// times (talk bubble, actors, UI pictures, background, tweens), lasts until its last start time
// and until every started clip's time has run out, then waits for a tap on the next button (or
// goes on at once after "skipWaitClick"); after the last step it closes. It runs as a state
// machine whose states it registers on mgrCinema; mgrCinema advances it every frame, and the
// player advances it itself to switch states at once.
//
// Sections: states; preload; steps; commands; buttons and closing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"
#include "progression/cinema/TCinemaData.h"

class CustomTalkBox;
class mgrCinema;
namespace platform {
class GameObject;
}
namespace platform::ui {
class GButton;
class GGraph;
class GLoader;
}  // namespace platform::ui

// What the player is opened with: the screen context holds one (by value).
struct StoryInfo {
  std::string storyName;
  std::shared_ptr<TCinemaData> storyData;  // given: used instead of loading storyName
  int beginStep = 0;
  int autoSkipToStep = -1;  // steps before it are run through without waiting; -1: none
};

class Panel_Cinema : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_Cinema";
  static constexpr int ST_LOAD_VIEW = 1;
  static constexpr int ST_LOAD_DATA = 2;
  static constexpr int ST_LOAD_POOL_OBJ = 3;
  static constexpr int ST_LOAD_AVATAR = 4;
  static constexpr int ST_STEP = 5;
  static constexpr int ST_WAIT_CLICK = 6;
  static constexpr int ST_FINISH = 7;
  static constexpr int ST_WAIT_DIALOG_CLOSE = 10;
  static constexpr int SKIP_TYPE_CLICK = 1;
  static constexpr int SKIP_TYPE_AUTO = 2;
  // Immediate switches deeper than this wait for the next frame (a chain of zero-length steps
  // that skip their tap would otherwise recurse without end).
  static constexpr int kMaxImmediateSwitches = 64;

  // Plays the named sprite-sheet animation on the first sprite-sheet player in the actor (the
  // players are the battle's; the composition fills this). Unset: actors play nothing.
  static inline std::function<void(platform::GameObject& actor, const std::string& action, bool loop)> playActorAction;

  Panel_Cinema();

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_Cinema"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  void Dispose() override;

  void on_click_buttonBg();
  void on_click_buttonNext();
  void on_click_buttonSkin();

  // Steps whose clips began to play (steps the story has).
  int stepsPlayed() const { return stepsPlayed_; }

  std::shared_ptr<StoryInfo> contextData;  // none when opened with another context
  std::shared_ptr<TCinemaData> cinemaData;
  int step = 0;
  int nextStep = 0;
  float time = 0;
  std::vector<bool> clipStartedFlags;
  float stepDuration = 0;
  CustomTalkBox* talkBox = nullptr;
  platform::ui::GGraph* cinemaGraph = nullptr;
  bool bSkipWaitClick = false;
  std::string waitingDialogViewName;

  platform::ui::GLoader* spriteBg = nullptr;
  platform::ui::GButton* buttonBg = nullptr;
  platform::ui::GButton* buttonSkin = nullptr;
  platform::ui::GButton* buttonNext = nullptr;

  // Renewed each time a player loads.
  static inline std::map<std::string, platform::Ptr<platform::GameObject>> actorList;
  static inline std::map<std::string, platform::Ptr<platform::ui::GObject>> compList;
  static inline std::map<std::string, bool> loadCompList;
  static inline int maxLoadResCount = 0;
  static inline int loadResSucCount = 0;

  static void resetForTests();

 private:
  // ---- states
  void registerStates(mgrCinema& mgr);
  // Sets the next state and advances the machine now (or at the next frame past the nesting cap).
  void switchState(int state);
  void enterLoadView();
  void executeLoadView(float dt);
  void enterLoadData();
  void enterLoadPoolObj();
  void executeLoadPoolObj(float dt);
  void enterWaitClick();
  void leaveWaitClick();
  void executeFinish(float dt);
  void executeWaitDialogClose(float dt);

  // ---- preload
  void preload(const T_CINEMA_CMD_LOAD_RES& res);
  void countLoaded();
  void startBeginStep();

  // ---- steps
  const std::vector<TCinemaClip>* clipsOf(int stepNumber) const;
  void beginStep();
  void runStep(float dt);
  void runThroughStep();

  // ---- commands: each answers the time the clip adds (negative: end this update now)
  float startClip(const TCinemaClip& clip);
  float startTalk(const T_CINEMA_CMD_TALK& c);
  float startLoadRes(const T_CINEMA_CMD_LOAD_RES& c);
  float startUnloadRes(const T_CINEMA_CMD_UNLOAD_RES& c);
  float startTween(const T_CINEMA_CMD_RES_TWEEN& c);
  float startOrderComp(const T_CINEMA_CMD_ORDER_COMP& c);
  float startWaitDialogClose(const T_CINEMA_CMD_WAIT_DIALOG_CLOSE& c);
  platform::ui::GComponent* stage() const;

  int stepsPlayed_ = 0;
  int switchDepth_ = 0;
  // Set while a dialog wait returns to its step: the step goes on where it was.
  bool resumingStep_ = false;
  platform::Ptr<platform::GameObject> actorRoot_;  // the object of cinemaGraph, parent of the actors
};
