/*
 * Turns one finger's touch events into calls on JoyStick's shared steering state and moves the two
 * stick images to match. A begin stores the finger's id and start point and captures the touch;
 * moves and the end are accepted only for that id while JoyStick::activeDir holds. endTouch closes
 * the cycle, for a lifted finger as well as for outside callers.
 */
#include "battle_ui/widgets/CustomJoyStick.h"

#include "battle/controller/GameManager.h"
#include "battle/world/JoyStick.h"
#include "battle_ui/hud/HudSeams.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/UIEvents.h"

using namespace platform::ui;

void CustomJoyStick::getExportNodeNames() {
  touchArea = ExportViewTool::bindRequired<GGraph>(*this, "touchArea");
  spriteBg = ExportViewTool::bindRequired<GImage>(*this, "spriteBg");
  spriteCenter = ExportViewTool::bindRequired<GImage>(*this, "spriteCenter");
}

void CustomJoyStick::onCreate() {
  onTouchBegin().add([this](EventContext& ctx) { _onTouchBegin(ctx); });
  onTouchMove().add([this](EventContext& ctx) { _onTouchMove(ctx); });
  onTouchEnd().add([this](EventContext& ctx) { _onTouchEnd(ctx); });
  spriteBg->setAlpha(0);
  spriteCenter->setAlpha(0);
  touchArea->setVisible(false);
  JoyStick::isUiMode = true;
}

void CustomJoyStick::dispose() {
  CustomComponent::dispose();
  // The next battle's stick must be able to start.
  JoyStick::activeDir = false;
}

platform::Vector2 CustomJoyStick::toLocal(const EventContext& ctx) const {
  auto global = GRoot::inst()->localToGlobal({ctx.inputEvent.x, ctx.inputEvent.y});
  return globalToLocal(global);
}

void CustomJoyStick::fade(float alpha) {
  for (GObject* o : {static_cast<GObject*>(spriteBg), static_cast<GObject*>(spriteCenter)}) {
    // Ending the running fade first keeps two fades from driving one alpha. The new one starts
    // from the current value, so a fade-in cut at 0.4 fades out from 0.4 without a jump.
    GTween::kill(o, false, TweenProp::Alpha);
    GTween::to(o->alpha(), alpha, kFadeTime).setTarget(o, TweenProp::Alpha);
  }
}

void CustomJoyStick::_onTouchBegin(EventContext& ctx) {
  if (JoyStick::activeDir) return;
  touchId = ctx.inputEvent.touchId;
  touchStart = toLocal(ctx);
  JoyStick::startDir(touchStart);
  spriteBg->setXY(touchStart.x, touchStart.y);
  spriteCenter->setXY(touchStart.x, touchStart.y);
  ctx.captureTouch();
  if (GameManager::bJoyStick()) fade(1);
}

void CustomJoyStick::_onTouchMove(EventContext& ctx) {
  if (!JoyStick::activeDir || ctx.inputEvent.touchId != touchId) return;
  JoyStick::moveDir(toLocal(ctx));
  auto knob = touchStart + JoyStick::uiDirection * JoyStick::offset;
  spriteCenter->setXY(knob.x, knob.y);
}

void CustomJoyStick::_onTouchEnd(EventContext& ctx) {
  if (touchId < 0 || ctx.inputEvent.touchId != touchId || !JoyStick::activeDir) return;
  // Runs before endTouch, so the stick still counts as active during the tap. Drag length is not
  // checked: a lift after steering taps too.
  if (GameManager::Inst && HudSeams::clickBuilding) HudSeams::clickBuilding();
  endTouch();
}

void CustomJoyStick::endTouch() {
  touchId = -1;
  fade(0);
  JoyStick::endDir();
}
