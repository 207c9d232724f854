#include "battle_ui/widgets/HudWidgets.h"

#include <string>

#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ScaleButton.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

void CustomTimeBar::getExportNodeNames() {
  for (size_t i = 0; i < allPoints.size(); ++i)
    allPoints[i] = ExportViewTool::bindRequired<GLoader>(*this, "p" + std::to_string(i + 1));
  comArrow = ExportViewTool::bindRequired<GComponent>(*this, "comArrow");
  spriteTimeArrow = ExportViewTool::bindRequired<GLoader>(*this, "spriteTimeArrow");
}

void CustomDayNightTime::getExportNodeNames() {
  comBarDay = ExportViewTool::bindRequired<CustomTimeBar>(*this, "comBarDay");
  comBarNight = ExportViewTool::bindRequired<CustomTimeBar>(*this, "comBarNight");
  textDayTime = ExportViewTool::bindRequired<GTextField>(*this, "textDayTime");
}

void CustomSKillShowItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  progressBar = ExportViewTool::bindRequired<GImage>(*this, "progressBar");
}

void CustomGameQuestItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  spriteProgress = ExportViewTool::bindRequired<GLoader>(*this, "spriteProgress");
  textProgress = ExportViewTool::bindRequired<GTextField>(*this, "textProgress");
  buttonTake = ExportViewTool::bindRequired<GButton>(*this, "buttonTake");
}

void CustomGameBox::getExportNodeNames() {
  buttonClick = ExportViewTool::bindRequired<GObject>(*this, "buttonClick");
  buttonClickFeedback = ScaleButton::attach(buttonClick);
}

void CustomBtnBuildTower::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  textPrice = ExportViewTool::bindRequired<GTextField>(*this, "textPrice");
}
