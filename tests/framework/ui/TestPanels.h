// Small screens over a test package for the director and panel tests.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/Director.h"
#include "framework/ui/PanelBase.h"
#include "platform/ui/GButton.h"
#include "tests/support/UiDriver.h"

namespace test_panels {

// Just PanelA contains cc_btn. The button comes from an item of the same package, so PanelA
// depends on Btn being there.
inline const char* kPackage = R"({"name":"tst","items":[
  {"name":"PanelA","width":300,"height":200,"children":[
    {"kind":"button","name":"cc_btn","url":"ui://tst/Btn","x":10,"y":10}]},
  {"name":"PanelB","width":300,"height":200},
  {"name":"Btn","extension":"button","width":80,"height":30,
   "children":[{"kind":"text","name":"title","width":80,"height":30}]}
]})";

// An inline function has one static local for the whole program, so all test files that include
// this header share the list. It grows until a test clears it.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Records its hooks in the journal, tagged with its tag.
template <PANEL_STYLE Style, int Layer = PANEL_LAYER::UI>
class Screen : public PanelBase {
 public:
  Screen() {
    panelStyle = Style;
    panelLayer = Layer;
  }
  std::string tag = "screen";
  std::string url = "ui://tst/PanelA";
  std::string getSourceName() override { return url; }
  std::string PANEL_NAME() override { return "test"; }
  // Null when the item has no cc_btn or the child is not a button, as with PanelB.
  void getExportNodeNames() override { btn = dynamic_cast<platform::ui::GButton*>(findChild("cc_btn")); }
  void onFocus(bool f) override {
    // The base runs first, so its focus work is done before the entry is written.
    PanelBase::onFocus(f);
    journal().push_back(tag + (f ? " focus" : " blur"));
  }
  void onLoaded() override { journal().push_back(tag + " loaded"); }
  void onCreate() override {
    // Written before the base call, so entries caused by the base come after this one.
    journal().push_back(tag + " onCreate");
    PanelBase::onCreate();
  }
  void onOpenComplete() override { journal().push_back(tag + " openComplete"); }
  platform::ui::GButton* btn = nullptr;
};

using Dialog = Screen<PANEL_STYLE::DIALOG>;
using Full = Screen<PANEL_STYLE::FULL>;
using Special = Screen<PANEL_STYLE::SPECIAL>;
using TopDialog = Screen<PANEL_STYLE::DIALOG, PANEL_LAYER::UI_TOP>;
// Adds nothing but a distinct type, for code that tells screens apart by class.
class Dialog2 : public Dialog {};
class DerivedDialog : public Dialog {};
class AnimDialog : public Dialog {
 public:
  AnimDialog() {
    bOpenAndCloseAnim = true;
    tag = "anim";
  }
};
class PlainDialog : public Dialog {
 public:
  PlainDialog() { tag = "plain"; }
};
class MissingItem : public Dialog {
 public:
  // The package exists but has no such item, which differs from a missing package.
  MissingItem() { url = "ui://tst/Nothing"; }
};

}  // namespace test_panels
