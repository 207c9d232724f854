// Press feedback of image buttons: the node grows to 1.1 while pressed and springs back to 1 on
// release or when the finger slides off it. It lives as long as the node's handlers do.
#pragma once

#include <memory>

#include "platform/core/Object.h"
#include "platform/ui/GObject.h"

class ScaleButton : public std::enable_shared_from_this<ScaleButton> {
 public:
  static constexpr float kPressedScale = 1.1f;
  static constexpr float kTweenTime = 0.05f;

  // A new ScaleButton serving `node` (null: one without a node).
  static std::shared_ptr<ScaleButton> attach(platform::ui::GObject* node);

  bool bTween = true;
  bool bTouchBegin = false;

  // Stores the node and adds the touch begin, touch end and roll-out handlers to it.
  ScaleButton& setGuiNode(platform::ui::GObject* node);
  platform::ui::GObject* guiNode() const { return _guiNode.get(); }

  // Forwarded to the node; without one the getters answer false / 0 and the setters do nothing.
  bool visible() const;
  void setVisible(bool v);
  float x() const;
  void setX(float v);
  float y() const;
  void setY(float v);
  float alpha() const;
  void setAlpha(float v);

  void _OnMouseDown();
  void _OnMouseUp();
  void _OnMouseExit();

 private:
  void tweenScale(float to, bool backOut);
  platform::Ptr<platform::ui::GObject> _guiNode;
};
