/*
 * Fills the child pointers of the unused previewers and editors from their views. Each
 * getExportNodeNames is a flat run of calls to two local helpers: child looks up a child of a
 * given type, button binds one with a click that only logs. The names passed are the field names,
 * so a renamed field needs the same change in its string and in the view. No list gets a renderer
 * here and no input a change handler.
 */
#include "devtools/inactive/InactivePanels.h"

#include "devtools/widgets/CustomEditorWidgets.h"
#include "devtools/inactive/LogOnlyButtons.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GList.h"

using namespace platform::ui;

namespace {

// T cannot be deduced from the arguments, so each call names it, and it has to fit the member that
// receives the pointer.
template <class T>
T* child(const GComponent& self, std::string_view field) {
  return ExportViewTool::bindRequired<T>(self, field);
}

// The field name serves both the lookup and the log line: btnPlay writes "---> on_click_btnPlay".
GButton* button(const GComponent& self, std::string_view field) { return LogOnlyButtons::bind(self, field); }

}  // namespace

// Nine buttons, a slider and five text fields; the buttons are not connected to the slider or the
// texts.
void DebugModelAnim::getExportNodeNames() {
  btnClose = button(*this, "btnClose");
  btnSelectModel = button(*this, "btnSelectModel");
  btnSelectAnim1 = button(*this, "btnSelectAnim1");
  btnSelectAnim2 = button(*this, "btnSelectAnim2");
  btnPlay = button(*this, "btnPlay");
  btnLoop = button(*this, "btnLoop");
  btnSelectEffect = button(*this, "btnSelectEffect");
  btnPlayEffect = button(*this, "btnPlayEffect");
  btnStopEffect = button(*this, "btnStopEffect");
  // The slider is a developer widget from CustomEditorWidgets.h, not one of the platform's own
  // controls.
  speedSliderNode = child<CustomEditorSlider>(*this, "speedSliderNode");
  modelIdText = child<GTextField>(*this, "modelIdText");
  animIdText1 = child<GTextField>(*this, "animIdText1");
  animIdText2 = child<GTextField>(*this, "animIdText2");
  speedText = child<GTextField>(*this, "speedText");
  effectText = child<GTextField>(*this, "effectText");
}

void DebugOffScreenRender::getExportNodeNames() { btnClose = button(*this, "btnClose"); }

void DebugSoundIdPreview::getExportNodeNames() {
  btnClose = button(*this, "btnClose");
  // The name is the one the spine previewer uses for its list too; each panel looks it up in its
  // own view.
  spineList = child<GList>(*this, "spineList");
  inputSearch = child<GTextInput>(*this, "inputSearch");
}

void DebugSpinePreview::getExportNodeNames() {
  btnClose = button(*this, "btnClose");
  spineList = child<GList>(*this, "spineList");
  aniList = child<GList>(*this, "aniList");
  inputSearch = child<GTextInput>(*this, "inputSearch");
}

// No close button is bound here, so not even a log line marks an attempt to close.
void DebugTest::getExportNodeNames() {
  buttonRelease = button(*this, "buttonRelease");
  buttonReset = button(*this, "buttonReset");
  buttonForce1 = button(*this, "buttonForce1");
  buttonForce2 = button(*this, "buttonForce2");
  touchNode = child<GLoader>(*this, "touchNode");
}

void EditorBoneSearch::getExportNodeNames() {
  inputSearch = child<GTextInput>(*this, "inputSearch");
  listRepxRouters = child<GList>(*this, "listRepxRouters");
  listSelectedRouters = child<GList>(*this, "listSelectedRouters");
  buttonApply = button(*this, "buttonApply");
  buttonAddAll = button(*this, "buttonAddAll");
}

// Runs for both derived screens, so both views must offer each of these children under the same
// names.
void EditorDynamicBoneBase::getExportNodeNames() {
  btnClose = button(*this, "btnClose");
  comRight = child<GComponent>(*this, "comRight");
  bgListRouters = child<GGraph>(*this, "bgListRouters");
  bgListChilds = child<GGraph>(*this, "bgListChilds");
  inputSearchModel = child<GTextInput>(*this, "inputSearchModel");
  listModels = child<GList>(*this, "listModels");
  listRouters = child<GList>(*this, "listRouters");
  listChilds = child<GList>(*this, "listChilds");
  buttonApplyDynamicBone = button(*this, "buttonApplyDynamicBone");
  buttonRemoveDynamicBone = button(*this, "buttonRemoveDynamicBone");
  buttonAddDynamicBone = button(*this, "buttonAddDynamicBone");
  propList = child<GList>(*this, "propList");
  colliderPropList = child<GList>(*this, "colliderPropList");
}

void EditorHumanBone::getExportNodeNames() {
  // Named buttonClose where most panels here use btnClose, so its click logs "--->
  // on_click_buttonClose".
  buttonClose = button(*this, "buttonClose");
  buttonAdd = button(*this, "buttonAdd");
  buttonRemove = button(*this, "buttonRemove");
  buttonReset = button(*this, "buttonReset");
  comTop = child<GComponent>(*this, "comTop");
  inputSearchIndex = child<GTextInput>(*this, "inputSearchIndex");
  inputSearchBone = child<GTextInput>(*this, "inputSearchBone");
  listIndexs = child<GList>(*this, "listIndexs");
  listBones = child<GList>(*this, "listBones");
  proList = child<GList>(*this, "proList");
  listAnims = child<GList>(*this, "listAnims");
  // The second developer widget in use here, bound like the slider through child, so toggling it
  // triggers nothing in this code.
  comScaleChild = child<CustomEditorCheckBox>(*this, "comScaleChild");
}

// The lists and the input are asked of the panel itself, not of comLeft.
void EditorModelMaterial::getExportNodeNames() {
  btnClose = button(*this, "btnClose");
  comLeft = child<GComponent>(*this, "comLeft");
  input = child<GTextInput>(*this, "input");
  modelScroll = child<GList>(*this, "modelScroll");
  renderScroll = child<GList>(*this, "renderScroll");
  matScroll = child<GList>(*this, "matScroll");
  lightColorScrool = child<GList>(*this, "lightColorScrool");
  shadowConfigScroll = child<GList>(*this, "shadowConfigScroll");
  lightConfigScroll = child<GList>(*this, "lightConfigScroll");
  matTypeList = child<GList>(*this, "matTypeList");
  paramList = child<GList>(*this, "paramList");
}

void EditorSelectorColor::getExportNodeNames() {
  // An input box, unlike the fields ending in Text in DebugModelAnim, which are plain text fields.
  colorText = child<GTextInput>(*this, "colorText");
  btnClose = button(*this, "btnClose");
}

// Binds the same three names as the EditorList dialog, but without its filter or its row clicks.
void EditorSelectorTexture::getExportNodeNames() {
  btnClose = button(*this, "btnClose");
  scrollList = child<GList>(*this, "scrollList");
  input = child<GTextInput>(*this, "input");
}
