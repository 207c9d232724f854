/*
 * Fills the child pointers of five editor widgets by looking up each child under the name given in
 * the string, with the expected type as the template argument. The pointers stay null until
 * getExportNodeNames has run, and each name has to match the child's name in the UI package.
 */
#include "devtools/widgets/CustomEditorWidgets.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GProgressBar.h"

using E = ExportViewTool;
namespace ui = platform::ui;

void CustomEditorCheckBox::getExportNodeNames() { imageGou = E::bindRequired<ui::GImage>(*this, "imageGou"); }

void CustomEditorColor::getExportNodeNames() {
  titleText = E::bindRequired<ui::GTextField>(*this, "titleText");
  colorGraph = E::bindRequired<ui::GGraph>(*this, "colorGraph");
}

void CustomEditorInput::getExportNodeNames() {
  titleText = E::bindRequired<ui::GTextField>(*this, "titleText");
  input = E::bindRequired<ui::GTextInput>(*this, "input");
}

void CustomEditorSlider::getExportNodeNames() {
  titleText = E::bindRequired<ui::GTextField>(*this, "titleText");
  slider = E::bindRequired<ui::GSlider>(*this, "slider");
}

void CustomEditorTextrue::getExportNodeNames() {
  titleText = E::bindRequired<ui::GTextField>(*this, "titleText");
  texture = E::bindRequired<ui::GImage>(*this, "texture");
}
