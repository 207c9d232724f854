// Base of every screen: a view with the layer and style the Director uses, an optional dimming
// mask that may close it, open and close animations, the screen focus with its hooks, and
// particle effects shown in placeholder graphs. Screens are opened only through the Director and
// closed through their own close().
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include "framework/ui/ViewBase.h"
#include "platform/core/Object.h"
#include "platform/ui/GBasic.h"

namespace platform {
class GameObject;
}

// Layer numbers: the seven full-screen layers of the Director.
struct PANEL_LAYER {
  static constexpr int BOTTOM = 0;
  static constexpr int UI = 1;
  static constexpr int UI_TOP = 2;
  static constexpr int FUNCTION = 3;
  static constexpr int SCENE3D = 4;
  static constexpr int TOP = 5;
  static constexpr int NET_RECONECT = 6;
};

// SPECIAL is never hidden by a full-screen screen; FULL hides the screens below it; DIALOG is the default.
enum class PANEL_STYLE { SPECIAL = 0, FULL = 1, DIALOG = 2 };

class PanelBase;

// The screen hooks driven by configuration (cross-promotion icon, interstitials, the native
// banner, screen-time statistics). No-ops until the channel code installs them.
struct PanelHooks {
  static std::function<void(PanelBase&)> adaptJumpOtherGame;
  static std::function<void(PanelBase&)> adaptInsertAdv;
  static std::function<void(PanelBase&, bool focus)> adaptBannerAdv;
  static std::function<void(PanelBase&, bool focus)> adaptStatisDuration;
  static void resetForTests();
};

struct EffData {
  platform::Ptr<platform::ui::GGraph> holder;
  platform::Ptr<platform::GameObject> eff;
};

class PanelBase : public ViewBase {
 public:
  static constexpr float kMaskFadeIn = 0.3f;
  static constexpr float kMaskFadeOut = 0.15f;
  static constexpr float kOpenAnimTime = 0.46f;
  static constexpr float kCloseAnimTime = 0.2f;

  PanelBase();
  ~PanelBase() override;

  void create(SuccessCallback callback) override;
  void onCreate() override;
  void setTop() override;
  void setBottom() override;
  void Dispose() override;

  // Display name of the screen (not read by the framework).
  virtual std::string PANEL_NAME() = 0;
  // Passes the build result on; the wait screen delays it.
  virtual void CustomDely(std::function<void()> callback) { callback(); }
  virtual void adaptInsertAdv();
  virtual void onWeight() {}
  virtual void onLoaded() {}
  virtual void onOpenComplete() {}
  // Called only by the Director.
  virtual void onFocus(bool focus);
  // Closes the screen, animated unless imm, the screen has no animations or is not built.
  // Once closing has started, further calls are ignored and the screen takes no more touches.
  virtual void close(bool imm = false);
  virtual void onPanelOpenAnim(std::function<void()> onComplete);
  virtual void onPanelCloseAnim(std::function<void()> onComplete);
  void adaptJumpOtherGame();
  void adaptBannerAdv();
  void adaptStatisDuration();

  // Effect template at project path url shown in holder; duration > 0 removes it after that many
  // seconds. callback gets the instance, or null when nothing was made.
  void addEffect(const std::string& url, platform::ui::GGraph* holder, float duration, float scale,
                 std::function<void(platform::Ptr<platform::GameObject>)> callback = nullptr);
  void removeEffect(const std::string& url, platform::ui::GGraph* holder);
  void removeAllEffects();

  bool isClosing() const { return closing_; }
  std::shared_ptr<PanelBase> self() { return std::dynamic_pointer_cast<PanelBase>(shared_from_this()); }

  int panelLayer = PANEL_LAYER::UI;
  PANEL_STYLE panelStyle = PANEL_STYLE::DIALOG;
  bool isFocus = false;
  bool bOpenAndCloseAnim = false;
  bool bResetRootNode = true;
  bool bShowMask = true;
  bool bMaskClose = false;
  std::shared_ptr<platform::ui::GGraph> panelMask;
  float panelMaskAlpha = 0.7f;
  std::map<std::string, std::list<EffData>> effs;

 protected:
  void _close();

 private:
  void dropFailedBuild();
  bool closing_ = false;
  bool closedSent_ = false;
};
