// The UI root: the stage's one top component, sized to the screen divided by the content scale,
// which fits the design size (match width or height). It routes touches to UI objects: events
// bubble from the deepest hit object, handlers may stop them or capture the touch, and a click is
// a release inside the object where the touch began. Each frame (UI phase) it advances UI tweens,
// transitions and movie clips, calls onUpdate of the components shown on the stage, then
// dispatches the touches the input module queued for this frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/GComponent.h"

namespace platform::ui {

class GTextInput;

enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

class GRoot : public GComponent {
 public:
  static GRoot* inst();

  // Design size and match mode; the root resizes now and whenever the screen size changes.
  void setContentScaleFactor(int designWidth, int designHeight,
                             ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
  float contentScaleFactor() const { return scale_; }
  // Re-reads the screen size.
  void applyScreenSize();

  // Touches in root (design) coordinates, at once (scripts); the ...Screen forms take screen
  // pixels from the top. The backend reports through input::Touches instead.
  void touchBegin(Vector2 rootPos, int touchId = 0);
  void touchMove(Vector2 rootPos, int touchId = 0);
  void touchEnd(Vector2 rootPos, int touchId = 0);
  void touchBeginScreen(Vector2 screenPos, int touchId = 0) { touchBegin(screenPos / scale_, touchId); }
  void touchMoveScreen(Vector2 screenPos, int touchId = 0) { touchMove(screenPos / scale_, touchId); }
  void touchEndScreen(Vector2 screenPos, int touchId = 0) { touchEnd(screenPos / scale_, touchId); }
  // A whole tap at a point (begin and end).
  void tap(Vector2 rootPos, int touchId = 0);
  // The deepest touchable shown object at a root point (the root itself when nothing else).
  GObject* objectAt(Vector2 rootPos);
  // Object that received the last touch begin (the input focus), or null.
  GObject* focus() const { return focus_.get(); }
  // The focus when it is an editable text input still shown, which typed keys go to; else null.
  GTextInput* focusedTextInput() const;
  bool isTouching(int touchId = 0) const;

  // The UI phase's work (registered once as frame hooks): tweens and component updates, then
  // this frame's touches from the input module.
  void update(float dt);
  void dispatchInput();

  static void resetForTests();

  GRoot();
  ~GRoot() override;

 private:
  struct Touch {
    int id = 0;
    bool down = false;
    Ptr<GObject> downTarget;
    std::vector<Ptr<GObject>> captures;
    std::vector<Ptr<GObject>> hoverChain;
    Vector2 pos;
  };
  Touch& touch(int id);
  void updateHover(Touch& t, GObject* target, Vector2 pos);
  void updateComponents(GComponent* c);

  float scale_ = 1;
  int designW_ = 0, designH_ = 0;
  ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
  int screenW_ = 0, screenH_ = 0;
  std::vector<Touch> touches_;
  Ptr<GObject> focus_;
};

}  // namespace platform::ui
