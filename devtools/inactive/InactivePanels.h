// The developer previewers and editors nothing in the game opens. They bind their children and
// their buttons only log (LogOnlyButtons), so an opened one has no way to close itself. The Debug
// ones stand on the developer panels' top layer; the Editor ones are plain screens.
//
// Index: DebugMeshUvPicker, DebugModelAnim, DebugOffScreenRender, DebugSoundIdPreview,
// DebugSpinePreview, DebugTest, EditorBoneSearch, EditorDynamicBone, EditorDynamicBoneElse,
// EditorHumanBone, EditorModelMaterial, EditorSelectorColor, EditorSelectorTexture.
#pragma once

#include <string>

#include "devtools/panels/DebugBase.h"
#include "framework/ui/PanelBase.h"

namespace platform::ui {
// Forward declarations are enough because the members are pointers; the source file includes the
// headers it needs to bind them.
class GButton;
class GComponent;
class GGraph;
class GList;
class GLoader;
class GTextField;
class GTextInput;
}  // namespace platform::ui

// The developer widgets stand in the global namespace, so they are declared apart from the
// platform types.
class CustomEditorCheckBox;
class CustomEditorSlider;

// The Editor screens' shared name.
class InactiveEditorPanel : public PanelBase {
 public:
  // The same text EditorList returns, so this name cannot tell the Editor screens apart; their
  // URLs can.
  static constexpr const char* kPanelName = "无效界面";
  std::string PANEL_NAME() override { return kPanelName; }
};

// Has no child pointers, and its binding step is overridden as empty, so the view is shown without
// a single button or list being looked up.
class DebugMeshUvPicker : public DebugBase {
 public:
  // The address ends in the class's own name, as it does for the panels below; getSourceName is
  // how the base class can ask for it.
  static constexpr const char* URL = "ui://debug/DebugMeshUvPicker";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override {}
};

// Model and animation previewer layout. The pointers start null and are set by getExportNodeNames,
// so nothing may use them before that call. The class does not own the children: it holds raw
// pointers and deletes none of them.
class DebugModelAnim : public DebugBase {
 public:
  static constexpr const char* URL = "ui://debug/DebugModelAnim";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GButton* btnClose = nullptr;
  platform::ui::GButton* btnSelectModel = nullptr;
  platform::ui::GButton* btnSelectAnim1 = nullptr;
  platform::ui::GButton* btnSelectAnim2 = nullptr;
  platform::ui::GButton* btnPlay = nullptr;
  platform::ui::GButton* btnLoop = nullptr;
  platform::ui::GButton* btnSelectEffect = nullptr;
  platform::ui::GButton* btnPlayEffect = nullptr;
  platform::ui::GButton* btnStopEffect = nullptr;
  // A developer widget rather than a platform control, hence the global name without platform::ui.
  CustomEditorSlider* speedSliderNode = nullptr;
  platform::ui::GTextField* modelIdText = nullptr;
  platform::ui::GTextField* animIdText1 = nullptr;
  platform::ui::GTextField* animIdText2 = nullptr;
  platform::ui::GTextField* speedText = nullptr;
  platform::ui::GTextField* effectText = nullptr;
};

// Binds a close button and nothing else; no render target or picture is held here.
class DebugOffScreenRender : public DebugBase {
 public:
  static constexpr const char* URL = "ui://debug/DebugOffScreenRender";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GButton* btnClose = nullptr;
};

// A list with a search box. No code here connects the two, so typing in the box leaves the list as
// it is.
class DebugSoundIdPreview : public DebugBase {
 public:
  static constexpr const char* URL = "ui://debug/DebugSoundIdPreview";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GButton* btnClose = nullptr;
  // Keeps this name although the panel is the sound one, because the string bound to it is the
  // child's name in the view.
  platform::ui::GList* spineList = nullptr;
  platform::ui::GTextInput* inputSearch = nullptr;
};

// The sound previewer's children plus a second list, aniList. The two classes share no base for
// this, so a change to the common part has to be made twice.
class DebugSpinePreview : public DebugBase {
 public:
  static constexpr const char* URL = "ui://debug/DebugSpinePreview";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GButton* btnClose = nullptr;
  platform::ui::GList* spineList = nullptr;
  platform::ui::GList* aniList = nullptr;
  platform::ui::GTextInput* inputSearch = nullptr;
};

// Four buttons and a loader, with no member for a close button.
class DebugTest : public DebugBase {
 public:
  static constexpr const char* URL = "ui://debug/DebugTest";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GButton* buttonRelease = nullptr;
  platform::ui::GButton* buttonReset = nullptr;
  platform::ui::GButton* buttonForce1 = nullptr;
  platform::ui::GButton* buttonForce2 = nullptr;
  // Held as a loader only; no touch handler is attached to it here.
  platform::ui::GLoader* touchNode = nullptr;
};

// A search box, two lists and two buttons. Nothing here moves entries from one list to the other.
class EditorBoneSearch : public InactiveEditorPanel {
 public:
  static constexpr const char* URL = "ui://debug/EditorBoneSearch";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GTextInput* inputSearch = nullptr;
  platform::ui::GList* listRepxRouters = nullptr;
  platform::ui::GList* listSelectedRouters = nullptr;
  platform::ui::GButton* buttonApply = nullptr;
  platform::ui::GButton* buttonAddAll = nullptr;
};

// EditorDynamicBone and EditorDynamicBoneElse bind the same children.
class EditorDynamicBoneBase : public InactiveEditorPanel {
 public:
  // Binding once in the base keeps the two derived screens in step. This class names no view of
  // its own, so a further variant has to supply its URL and getSourceName.
  void getExportNodeNames() override;

  platform::ui::GButton* btnClose = nullptr;
  // A plain component pointer, enough to reach the node; the lists below are separate members,
  // each looked up by its own name.
  platform::ui::GComponent* comRight = nullptr;
  platform::ui::GGraph* bgListRouters = nullptr;
  platform::ui::GGraph* bgListChilds = nullptr;
  platform::ui::GTextInput* inputSearchModel = nullptr;
  platform::ui::GList* listModels = nullptr;
  platform::ui::GList* listRouters = nullptr;
  platform::ui::GList* listChilds = nullptr;
  platform::ui::GButton* buttonApplyDynamicBone = nullptr;
  platform::ui::GButton* buttonRemoveDynamicBone = nullptr;
  platform::ui::GButton* buttonAddDynamicBone = nullptr;
  platform::ui::GList* propList = nullptr;
  platform::ui::GList* colliderPropList = nullptr;
};

// Differs from EditorDynamicBoneElse only in the view it names.
class EditorDynamicBone : public EditorDynamicBoneBase {
 public:
  static constexpr const char* URL = "ui://debug/EditorDynamicBone";
  std::string getSourceName() override { return URL; }
};

// Inherits the binding unchanged, so a child that only this view has would need an override that
// also calls the base version.
class EditorDynamicBoneElse : public EditorDynamicBoneBase {
 public:
  static constexpr const char* URL = "ui://debug/EditorDynamicBoneElse";
  std::string getSourceName() override { return URL; }
};

// Two search boxes next to four lists; which box belongs to which list is not settled by any code
// here.
class EditorHumanBone : public InactiveEditorPanel {
 public:
  static constexpr const char* URL = "ui://debug/EditorHumanBone";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GButton* buttonClose = nullptr;
  platform::ui::GButton* buttonAdd = nullptr;
  platform::ui::GButton* buttonRemove = nullptr;
  platform::ui::GButton* buttonReset = nullptr;
  platform::ui::GComponent* comTop = nullptr;
  platform::ui::GTextInput* inputSearchIndex = nullptr;
  platform::ui::GTextInput* inputSearchBone = nullptr;
  platform::ui::GList* listIndexs = nullptr;
  platform::ui::GList* listBones = nullptr;
  platform::ui::GList* proList = nullptr;
  platform::ui::GList* listAnims = nullptr;
  // The checkbox is bound as its widget type, so its own members can be reached without a cast.
  CustomEditorCheckBox* comScaleChild = nullptr;
};

// One input and eight lists beside the close button, each list a separate member with no shared
// table over them.
class EditorModelMaterial : public InactiveEditorPanel {
 public:
  static constexpr const char* URL = "ui://debug/EditorModelMaterial";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GButton* btnClose = nullptr;
  platform::ui::GComponent* comLeft = nullptr;
  platform::ui::GTextInput* input = nullptr;
  platform::ui::GList* modelScroll = nullptr;
  platform::ui::GList* renderScroll = nullptr;
  platform::ui::GList* matScroll = nullptr;
  // The spelling is part of the lookup, since the same string is passed when binding; correcting
  // it here alone would not rename the child in the view.
  platform::ui::GList* lightColorScrool = nullptr;
  platform::ui::GList* shadowConfigScroll = nullptr;
  platform::ui::GList* lightConfigScroll = nullptr;
  platform::ui::GList* matTypeList = nullptr;
  platform::ui::GList* paramList = nullptr;
};

// The smallest of the Editor screens: an input and a close button. It has no callback member, so a
// typed colour is not reported to anyone.
class EditorSelectorColor : public InactiveEditorPanel {
 public:
  static constexpr const char* URL = "ui://debug/EditorSelectorColor";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GTextInput* colorText = nullptr;
  platform::ui::GButton* btnClose = nullptr;
};

// Holds no list of textures and no callback, so the list gets no entries from this class and a
// choice has nowhere to go.
class EditorSelectorTexture : public InactiveEditorPanel {
 public:
  static constexpr const char* URL = "ui://debug/EditorSelectorTexture";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  platform::ui::GButton* btnClose = nullptr;
  platform::ui::GList* scrollList = nullptr;
  platform::ui::GTextInput* input = nullptr;
};
