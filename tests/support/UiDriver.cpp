/*
 * Drives the UI from tests by name paths instead of object pointers. Most calls go through find,
 * which walks the component tree from the root or a given component, and then read the object
 * found or send touches to the root at its centre. Packages are registered with a loader that
 * answers a frame later, so a test must run a frame before their assets arrive. The screen lists
 * are read from the Director's stacks.
 */
#include "tests/support/UiDriver.h"

#include <fstream>
#include <sstream>

#include "framework/ui/Director.h"
#include "platform/core/Frame.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GRoot.h"
#include "tests/support/GameTest.h"

namespace testing_support {

using namespace platform::ui;

UIPackage::AssetLoader UiDriver::nextFrameLoader() {
  return [](const std::string& path, const PackageItem&, UIPackage::AssetCallback done) {
    // The path and callback are captured by value because the task runs after this loader call has
    // returned.
    platform::Frame::postToMainThread([path, done] { done(std::make_shared<platform::Object>(path)); });
  };
}

UIPackage* UiDriver::addPackage(const std::string& description, const std::string& prefix) {
  return UIPackage::addPackage(description, prefix, nextFrameLoader());
}

UIPackage* UiDriver::addShippedPackage(const std::string& name) {
  std::string prefix = "Assets/Game/fgui/" + name + "/" + name;
  std::ifstream in(sourceDir() / "assets" / "Game" / "fgui" / name / (name + "_fui.bytes"), std::ios::binary);
  // A missing package file gives null, which lets a caller tell a wrong name from a loaded
  // package.
  if (!in) return nullptr;
  std::stringstream ss;
  ss << in.rdbuf();
  return UIPackage::addPackage(ss.str(), prefix, nextFrameLoader());
}

GObject* UiDriver::find(const std::string& path, GComponent* from) {
  GComponent* cur = from ? from : GRoot::inst();
  GObject* obj = cur;
  size_t start = 0;
  // For "panel.ok" the first pass looks up "panel" and moves start to 6; the second finds no
  // further dot and returns "ok".
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    std::string seg = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!cur) return nullptr;
    obj = cur->getChild(seg);
    // A direct child wins over a deeper object of the same name; the deep search is the fallback.
    if (!obj) obj = cur->findChild(seg);
    if (!obj) return nullptr;
    if (dot == std::string::npos) return obj;
    // This is null when the object is not a component, and the check on the next pass then ends
    // the search with null.
    cur = obj->asCom();
    start = dot + 1;
  }
  return obj;
}

platform::Vector2 UiDriver::centerOf(const GObject* obj) {
  return obj->localToRoot({obj->width() / 2, obj->height() / 2});
}

bool UiDriver::click(const std::string& path, GComponent* from) { return click(find(path, from)); }

bool UiDriver::click(GObject* obj) {
  // A hidden object is refused, since a tap at its centre would reach whatever is shown at that
  // point.
  if (!obj || !obj->isShown()) return false;
  GRoot::inst()->tap(centerOf(obj));
  return true;
}

void UiDriver::touchBegin(float x, float y, int id) { GRoot::inst()->touchBegin({x, y}, id); }
void UiDriver::touchMove(float x, float y, int id) { GRoot::inst()->touchMove({x, y}, id); }
void UiDriver::touchEnd(float x, float y, int id) { GRoot::inst()->touchEnd({x, y}, id); }
void UiDriver::tap(float x, float y, int id) { GRoot::inst()->tap({x, y}, id); }

std::string UiDriver::text(const std::string& path, GComponent* from) {
  GObject* o = find(path, from);
  return o ? o->text() : std::string();
}

bool UiDriver::isShown(const std::string& path, GComponent* from) {
  GObject* o = find(path, from);
  return o && o->isShown();
}

std::string UiDriver::page(const std::string& path, const std::string& controller, GComponent* from) {
  // An empty path means the starting component itself, so its own controllers can be read without
  // naming it.
  GObject* o = path.empty() ? (from ? from : GRoot::inst()) : find(path, from);
  GComponent* com = o ? o->asCom() : nullptr;
  Controller* c = com ? com->getController(controller) : nullptr;
  return c ? c->selectedPage() : std::string();
}

}  // namespace testing_support

namespace testing_support {

std::vector<std::string> UiDriver::stack(int layer) {
  std::vector<std::string> out;
  for (auto& p : Director::stack(layer)) out.push_back(p->getSourceName());
  return out;
}

std::vector<std::string> UiDriver::shownScreens(int layer) {
  std::vector<std::string> out;
  for (auto& p : Director::stack(layer))
    if (p->visible()) out.push_back(p->getSourceName());
  return out;
}

}  // namespace testing_support
