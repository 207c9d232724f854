/*
 * Works out the notice dot anew on every frame, so it follows a sign-in, a new day or the end of
 * the event without any message.
 */
#include "lobby/main/CustomBtnCdkey.h"

#include "framework/core/Tools.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"

void CustomBtnCdkey::constructFromResource() {
  GButton::constructFromResource();
  notice = ExportViewTool::bind<platform::ui::GLoader>(*this, "notice");
}

void CustomBtnCdkey::onUpdate() {
  GButton::onUpdate();
  updatenoticeVis();
}

void CustomBtnCdkey::updatenoticeVis() {
  if (!notice) return;
  signinData = readSignin ? readSignin() : SigninState{};
  int64_t now = Tools::nowSecond();
  bool signedToday = signinData.lastTime != 0 && Tools::isOneDay(signinData.lastTime, now);
  bool shown = !signedToday && signinData.count <= 6;
  // The end second itself counts as over: 100 - 100 <= 0 hides the dot.
  if (endSecond && endSecond() - now <= 0) shown = false;
  notice->setVisible(shown);
}
