/*
 * Resolves dotted name paths against the UI tree and taps what they lead to. Path lookups run
 * findShownChild once per name, and firstRow starts from the list such a lookup returns. Both
 * click overloads end in the one taking a node, which alone sends the tap and counts it.
 */
#include "app/Clicker.h"

#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"

namespace app {

namespace {
using platform::ui::GComponent;
using platform::ui::GObject;

// Depth first, each child before its subtree; hidden subtrees are skipped.
GObject* findShownChild(const GComponent& parent, const std::string& name) {
  for (const auto& child : parent.children()) {
    if (!child->isShown()) continue;
    if (child->name() == name) return child.get();
    if (auto* com = child->asCom())
      if (GObject* found = findShownChild(*com, name)) return found;
  }
  return nullptr;
}
}  // namespace

GObject* Clicker::findShown(const std::string& path, GComponent* from) {
  GComponent* cur = from ? from : platform::ui::GRoot::inst();
  GObject* found = nullptr;
  size_t start = 0;
  while (cur) {
    size_t dot = path.find('.', start);
    // For "a.b" the first pass has dot 1 and looks for "a"; the second starts at 2, finds no dot
    // and looks for "b".
    found = findShownChild(*cur, path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (!found || dot == std::string::npos) return found;
    // The first match is final, with no return to a later namesake. A match that is no component
    // ends the loop with null.
    cur = found->asCom();
    start = dot + 1;
  }
  return nullptr;
}

GObject* Clicker::firstRow(const std::string& listPath, GComponent* from,
                           const std::function<bool(GComponent& row)>& holds) {
  GObject* list = findShown(listPath, from);
  GComponent* rows = list ? list->asCom() : nullptr;
  if (!rows) return nullptr;
  for (const auto& child : rows->children()) {
    GComponent* row = child->asCom();
    if (row && child->isShown() && holds(*row)) return child.get();
  }
  return nullptr;
}

bool Clicker::click(const std::string& path, GComponent* from) { return click(findShown(path, from)); }

bool Clicker::click(GObject* node) {
  if (!node || !node->isShown()) return false;
  // The centre is taken in the node's own coordinates and converted, as the root takes the tap.
  platform::ui::GRoot::inst()->tap(node->localToRoot({node->width() / 2, node->height() / 2}));
  ++taps_;
  return true;
}

}  // namespace app
