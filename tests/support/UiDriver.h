// Test driver for the UI: finds objects by a name path, taps and touches at points, reads texts,
// visibility and controller pages, and registers packages from text or from the shipped assets.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/UIPackage.h"

namespace testing_support {

class UiDriver {
 public:
  // A package from description text, its assets answered on the next frame.
  static platform::ui::UIPackage* addPackage(const std::string& description,
                                             const std::string& prefix = "Assets/Game/fgui/test/test");
  // "Assets/Game/fgui/<name>/<name>_fui.bytes" from the source tree.
  static platform::ui::UIPackage* addShippedPackage(const std::string& name);
  // Answers asset requests on the next frame with a placeholder object.
  static platform::ui::UIPackage::AssetLoader nextFrameLoader();

  // Name path: segments split by '.', each found depth first below the previous one (so levels
  // in between may be skipped). The search starts at `from` or at the root.
  static platform::ui::GObject* find(const std::string& path, platform::ui::GComponent* from = nullptr);
  template <class T>
  static T* findAs(const std::string& path, platform::ui::GComponent* from = nullptr) {
    return dynamic_cast<T*>(find(path, from));
  }
  // Root point of the object's centre.
  static platform::Vector2 centerOf(const platform::ui::GObject* obj);
  // Taps the centre of the object the path names; false when it is missing or not shown.
  static bool click(const std::string& path, platform::ui::GComponent* from = nullptr);
  static bool click(platform::ui::GObject* obj);
  static void touchBegin(float x, float y, int id = 0);
  static void touchMove(float x, float y, int id = 0);
  static void touchEnd(float x, float y, int id = 0);
  static void tap(float x, float y, int id = 0);

  // "" when missing.
  static std::string text(const std::string& path, platform::ui::GComponent* from = nullptr);
  // Shown on the stage (own flag, gears, groups and every parent).
  static bool isShown(const std::string& path, platform::ui::GComponent* from = nullptr);
  // Selected page name of the named controller of the object at path ("" when missing).
  static std::string page(const std::string& path, const std::string& controller,
                          platform::ui::GComponent* from = nullptr);

  // The Director's stack of a layer, bottom first, as the screens' source URLs.
  static std::vector<std::string> stack(int layer);
  // Source URLs of the shown screens of a layer, bottom first.
  static std::vector<std::string> shownScreens(int layer);
};

}  // namespace testing_support
