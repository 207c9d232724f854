/*
 * Shrinks a node while it is pressed and springs it back on release or when the touch rolls off.
 * The node's handlers drive the tweens, and the property accessors forward to the node, giving
 * zero or false when it is gone.
 */
#include "framework/ui/ScaleButton.h"

#include "platform/ui/GTween.h"

using namespace platform::ui;
using platform::Vector2;

std::shared_ptr<ScaleButton> ScaleButton::attach(GObject* node) {
  // The object must be owned by a shared_ptr, since setGuiNode() calls shared_from_this().
  auto sb = std::make_shared<ScaleButton>();
  sb->setGuiNode(node);
  return sb;
}

ScaleButton& ScaleButton::setGuiNode(GObject* node) {
  _guiNode = node ? node->handle<GObject>() : platform::Ptr<GObject>();
  if (!node) return *this;
  // The node's handlers own the feedback, so it ends with the node.
  auto self = shared_from_this();
  node->onTouchBegin().add([self] { self->_OnMouseDown(); });
  node->onTouchEnd().add([self] { self->_OnMouseUp(); });
  node->onRollOut().add([self] { self->_OnMouseExit(); });
  return *this;
}

void ScaleButton::tweenScale(float to, bool backOut) {
  GObject* node = guiNode();
  if (!bTween || !node) return;
  GTween::kill(node, false, TweenProp::Scale);
  // Starts from the current scale, so a release halfway through the shrink turns back without a
  // jump.
  auto& t = GTween::to(Vector2{node->scaleX(), node->scaleY()}, Vector2{to, to}, kTweenTime)
                .setTarget(node, TweenProp::Scale);
  if (backOut) t.setEase(EaseType::BackOut);
}

void ScaleButton::_OnMouseDown() {
  bTouchBegin = true;
  tweenScale(kPressedScale, false);
}

void ScaleButton::_OnMouseUp() {
  // Roll-out and touch end can both follow one press; the first clears the flag, so the way back
  // to scale 1 plays once.
  if (!bTouchBegin) return;
  bTouchBegin = false;
  tweenScale(1.0f, true);
}

void ScaleButton::_OnMouseExit() { _OnMouseUp(); }

bool ScaleButton::visible() const { return guiNode() ? guiNode()->visible() : false; }
void ScaleButton::setVisible(bool v) {
  if (auto* n = guiNode()) n->setVisible(v);
}
float ScaleButton::x() const { return guiNode() ? guiNode()->x() : 0; }
void ScaleButton::setX(float v) {
  if (auto* n = guiNode()) n->setX(v);
}
float ScaleButton::y() const { return guiNode() ? guiNode()->y() : 0; }
void ScaleButton::setY(float v) {
  if (auto* n = guiNode()) n->setY(v);
}
float ScaleButton::alpha() const { return guiNode() ? guiNode()->alpha() : 0; }
void ScaleButton::setAlpha(float v) {
  if (auto* n = guiNode()) n->setAlpha(v);
}
