// The chest screen: a drawn chest of one, three or five skills. It holds the battle, grants its
// coins as it is built, plays the opening on the open tap (skippable), reveals the cards one by
// one (two or more supers stand behind one placeholder that opens the super choice) and grants
// every card when it closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}
namespace platform::ui {
class GButton;
class GComponent;
class GGraph;
class GLoader;
class GMovieClip;
class GTextField;
class Transition;
}  // namespace platform::ui
namespace SkillStruct {
struct sSkill;
}
class ComNativeAd;
class CustomSkillItem2;
class ScaleButton;
class Timer;

class Panel_baoxiang : public PanelBase {
 public:
  using SkillPtr = std::shared_ptr<SkillStruct::sSkill>;
  static constexpr const char* URL = "ui://main/Panel_baoxiang";
  static constexpr const char* kNativeAdPoint = "box_side";
  static constexpr const char* kBadCountLog = "宝箱数量异常";
  static constexpr const char* kDoneTextId = "16";
  static constexpr const char* kSuperSelectId = "super_select";
  static constexpr const char* kEffectRoot = "Assets/Game/res/prefab/";
  static constexpr int kClosedPage = 3;

  // Context: the drawn skills (std::vector<SkillPtr>).
  Panel_baoxiang();
  ~Panel_baoxiang() override;

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_baoxiang"; }
  void getExportNodeNames() override;
  // Arranges the cards and grants the coins.
  void onAddPreLoadRes(const std::shared_ptr<TaskManager>& task) override;
  void onLoaded() override;
  // Disposes the view, resumes the battle, closes the side ad, then grants every card.
  void Dispose() override;

  void tryShowNativeAdv();
  void openBox();
  void playAnim();
  void startTimer(float time, std::function<void()> callback);
  void startCoinTimer(float time);
  void fillIcon(platform::ui::GComponent* com, int look, int card, int icon);
  void finishAnim();
  void showSkillInfo();
  void onMsgClose();
  void on_click_buttonOpen();
  void on_click_buttonJump();
  void on_click_buttonNativePanel();
  void on_click_buttonNativeDownload();
  void on_click_buttonNativeClose();

  std::vector<SkillPtr> skills;
  std::vector<SkillPtr> superSkills;
  std::string effectName;
  int awardCoinCount = 0;
  int state = 0;
  std::shared_ptr<ComNativeAd> comAd;
  platform::Ptr<platform::GameObject> effect;
  platform::ui::Transition* openAnim = nullptr;
  std::vector<std::shared_ptr<Timer>> timerList;
  int curIdx = 0;
  std::shared_ptr<Timer> showTimer;

  platform::ui::GComponent* com1 = nullptr;
  platform::ui::GComponent* com2 = nullptr;
  platform::ui::GComponent* com3 = nullptr;
  platform::ui::GComponent* com4 = nullptr;
  platform::ui::GComponent* com5 = nullptr;
  platform::ui::GButton* buttonOpen = nullptr;
  CustomSkillItem2* skillInfo = nullptr;
  platform::ui::GComponent* comNativeAd = nullptr;
  platform::ui::GLoader* advIcon = nullptr;
  platform::ui::GTextField* advTitle = nullptr;
  platform::ui::GTextField* advDesc = nullptr;
  platform::ui::GButton* buttonNativePanel = nullptr;
  platform::ui::GButton* buttonNativeDownload = nullptr;
  platform::ui::GButton* buttonNativeClose = nullptr;
  platform::ui::GButton* buttonJump = nullptr;
  platform::ui::GMovieClip* boxIdleAnim = nullptr;
  platform::ui::GMovieClip* boxOpenAnim = nullptr;
  platform::ui::GGraph* effectNode = nullptr;
  platform::ui::GTextField* textCoinCount = nullptr;

 private:
  std::vector<platform::ui::GLoader*> icons() const;
  std::shared_ptr<ScaleButton> jumpScale_;
  std::shared_ptr<Timer> openDelay_;
};
