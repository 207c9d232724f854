/*
 * Lays out a list's row objects, recycles them through pools keyed by item URL, and tracks which
 * indices are selected. setNumItems drives a refresh: it picks a URL for each index, swaps or adds
 * rows from the pool, renders them, then updates selection and layout. A click on a row reaches
 * onItemClick, which changes selection_ and then sends the list's own event. arrangeItems stores
 * content positions in the children with scroll_ subtracted, so code that needs a row's place in
 * the content adds scroll_ back.
 */
#include "platform/ui/GList.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/ui/GButton.h"
#include "platform/ui/DescReader.h"
#include "platform/ui/UIPackage.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

GList::GList() {
  opaque_ = false;
  overflowHidden_ = true;  // rows never show outside the list
}

GList::~GList() = default;

std::string GList::urlFor(int index) const {
  if (itemProvider) {
    std::string u = itemProvider(index);
    if (!u.empty()) return u;
  }
  return defaultItem;
}

GObjectPtr GList::getFromPool(const std::string& url) {
  std::string u = url.empty() ? defaultItem : url;
  auto& stack = pool_[u];
  // Takes the newest pooled object first and drops those that were disposed while they waited.
  // When the stack runs out, a new object is created.
  while (!stack.empty()) {
    GObjectPtr obj = stack.back();
    stack.pop_back();
    if (!obj->isDisposed()) return obj;
  }
  if (u.empty()) {
    log::error("GList " + name() + ": no item url (defaultItem is empty)");
    return nullptr;
  }
  return UIPackage::createObjectFromURL(u);
}

// Files the object under its own resource URL, so a later getFromPool for that URL finds it; one
// without a URL goes under defaultItem. The caller must already have taken it out of the list.
void GList::returnToPool(const GObjectPtr& obj) {
  if (!obj || obj->isDisposed()) return;
  std::string u = obj->resourceURL();
  pool_[u.empty() ? defaultItem : u].push_back(obj);
}

int GList::poolCount() const {
  int n = 0;
  for (auto& [k, v] : pool_) n += static_cast<int>(v.size());
  return n;
}

GObject* GList::addItemFromPool(const std::string& url) {
  GObjectPtr obj = getFromPool(url);
  if (!obj) return nullptr;
  addChild(obj);
  arrangeItems();
  return obj.get();
}

void GList::removeChildToPoolAt(int index) {
  GObjectPtr obj = removeChildAt(index);
  returnToPool(obj);
}

void GList::removeChildToPool(GObject* child) { removeChildToPoolAt(getChildIndex(child)); }

void GList::removeChildrenToPool(int begin, int end) {
  // end is inclusive, and a negative or too large value means the last child: with 5 children the
  // defaults 0 and -1 remove 4 down to 0. Going backwards keeps the lower indices valid.
  if (end < 0 || end >= numChildren()) end = numChildren() - 1;
  for (int i = end; i >= begin; --i) removeChildToPoolAt(i);
  arrangeItems();
}

void GList::setNumItems(int n) {
  n = std::max(0, n);
  while (numChildren() > n) removeChildToPoolAt(numChildren() - 1);
  for (int i = 0; i < n; ++i) {
    std::string u = urlFor(i);
    GObject* cur = getChildAt(i);
    // A row stays when its URL already matches, or when no URL is known for the index. Going from
    // 3 rows to 5 with one URL keeps 0 to 2 and adds 3 and 4.
    if (cur && (cur->resourceURL() == u || u.empty())) continue;
    // The replacement is fetched before the old row leaves, so a failure ends the loop with the
    // old row still in place.
    GObjectPtr obj = getFromPool(u);
    if (!obj) break;
    if (cur) removeChildToPoolAt(i);
    addChildAt(obj, i);
  }
  // If the loop stopped early, this is less than asked: 5 wanted and 3 present gives 3. It is set
  // before rendering, so a renderer that calls numItems() reads the new count.
  numItems_ = std::min(n, numChildren());
  // every row is rendered again, also rows that stayed
  if (itemRenderer)
    for (int i = 0; i < numItems_; ++i)
      if (GObject* item = getChildAt(i)) itemRenderer(i, item);
  syncSelection();
  // Layout comes last because a renderer may change a row's size or visibility.
  arrangeItems();
}

void GList::onChildAdded(GObject* child) {
  clickIds_[child] = child->onClick().add([this](EventContext& ctx) { onItemClick(ctx); });
}

// Takes the list's click handler off the row, so a pooled row that is added again does not report
// a click twice.
void GList::onChildRemoved(GObject* child) {
  auto it = clickIds_.find(child);
  if (it == clickIds_.end()) return;
  child->onClick().remove(it->second);
  clickIds_.erase(it);
  std::erase_if(selection_, [&](int i) { return i >= numChildren(); });
}

void GList::onItemClick(EventContext& ctx) {
  GObject* item = ctx.sender;
  int index = getChildIndex(item);
  if (index < 0) return;
  switch (selectionMode) {
    case ListSelectionMode::Single:
      selection_ = {index};
      break;
    case ListSelectionMode::Multiple:
    case ListSelectionMode::MultipleSingleClick:
      if (selection_.count(index)) selection_.erase(index);
      else selection_.insert(index);
      break;
    case ListSelectionMode::None: break;
  }
  syncSelection();
  // The selection is updated first, so handlers of the list's event read the new state. The fresh
  // context carries the row in data, and dispatchEvent does not bubble it to the list's parents.
  EventContext itemCtx;
  itemCtx.type = kEventClickItem;
  itemCtx.initiator = this;
  itemCtx.inputEvent = ctx.inputEvent;
  itemCtx.data = item;
  dispatchEvent(itemCtx);
}

void GList::syncSelection() {
  std::erase_if(selection_, [&](int i) { return i >= numChildren(); });
  for (int i = 0; i < numChildren(); ++i)
    if (auto* b = dynamic_cast<GButton*>(getChildAt(i)); b && b->mode() != ButtonMode::Common)
      b->setSelected(selection_.count(i) > 0);
}

int GList::selectedIndex() const { return selection_.empty() ? -1 : *selection_.begin(); }

void GList::setSelectedIndex(int index) {
  selection_.clear();
  if (index >= 0 && index < numChildren()) selection_.insert(index);
  syncSelection();
}

std::vector<int> GList::getSelection() const { return {selection_.begin(), selection_.end()}; }

void GList::addSelection(int index, bool scrollItToView) {
  if (index < 0 || index >= numChildren() || selectionMode == ListSelectionMode::None) return;
  if (selectionMode == ListSelectionMode::Single) selection_.clear();
  selection_.insert(index);
  syncSelection();
  if (scrollItToView) scrollToView(index);
}

void GList::removeSelection(int index) {
  selection_.erase(index);
  syncSelection();
}

void GList::clearSelection() {
  selection_.clear();
  syncSelection();
}

void GList::selectAll() {
  for (int i = 0; i < numChildren(); ++i) selection_.insert(i);
  syncSelection();
}

void GList::setScrollPos(Vector2 p) {
  // content_ comes from the last arrangeItems. Content 500 high in a list 200 high allows y from 0
  // to 300; smaller content gives 0, so the upper bound for std::clamp never falls below the
  // lower.
  float maxX = std::max(0.0f, content_.x - width_), maxY = std::max(0.0f, content_.y - height_);
  scroll_ = {std::clamp(p.x, 0.0f, maxX), std::clamp(p.y, 0.0f, maxY)};
  arrangeItems();
}

void GList::arrangeItems() {
  float curX = 0, curY = 0, lineSize = 0;
  float maxW = 0, maxH = 0;
  int inLine = 0;
  std::vector<Vector2> pos(children_.size());
  for (size_t i = 0; i < children_.size(); ++i) {
    GObject* c = children_[i].get();
    // A folded row sits where the next one starts, out of sight.
    pos[i] = {curX, curY};
    if (foldInvisibleItems && !c->visible()) continue;
    float w = c->width(), h = c->height();
    switch (layout) {
      case ListLayout::SingleColumn:
        pos[i] = {0, curY};
        // The gap is added after each row and taken off again for the content size: heights 20 and
        // 30 with gap 5 give y 0 and 25, curY 60 and maxH 55.
        curY += h + lineGap;
        maxW = std::max(maxW, w);
        maxH = curY - lineGap;
        break;
      case ListLayout::SingleRow:
        pos[i] = {curX, 0};
        curX += w + columnGap;
        maxW = curX - columnGap;
        maxH = std::max(maxH, h);
        break;
      case ListLayout::FlowHorizontal:
      case ListLayout::Pagination: {
        // inLine > 0 keeps an item wider than the list from wrapping off an empty line. With width
        // 100, gap 10 and items 40 wide, two fit at 0 and 50; the third wraps because 100 + 40
        // exceeds 100.
        bool wrap = inLine > 0 && (columnCount > 0 ? inLine >= columnCount : curX + w > width_);
        if (wrap) {
          curX = 0;
          curY += lineSize + lineGap;
          lineSize = 0;
          inLine = 0;
        }
        pos[i] = {curX, curY};
        curX += w + columnGap;
        lineSize = std::max(lineSize, h);
        ++inLine;
        maxW = std::max(maxW, curX - columnGap);
        maxH = std::max(maxH, curY + lineSize);
        break;
      }
      case ListLayout::FlowVertical: {
        bool wrap = inLine > 0 && (lineCount > 0 ? inLine >= lineCount : curY + h > height_);
        if (wrap) {
          curY = 0;
          curX += lineSize + columnGap;
          lineSize = 0;
          inLine = 0;
        }
        pos[i] = {curX, curY};
        curY += h + lineGap;
        lineSize = std::max(lineSize, w);
        ++inLine;
        maxH = std::max(maxH, curY - lineGap);
        maxW = std::max(maxW, curX + lineSize);
        break;
      }
    }
  }
  content_ = {maxW, maxH};
  for (size_t i = 0; i < children_.size(); ++i) {
    GObject* c = children_[i].get();
    // With pivotAsAnchor, a child's x and y name its pivot point, so the pivot offset is added to
    // the top left corner: width 40 and pivotX 0.5 add 20.
    bool anchor = c->pivotAsAnchor();
    float ax = anchor ? c->pivotX() * c->width() : 0, ay = anchor ? c->pivotY() * c->height() : 0;
    c->setXY(pos[i].x - scroll_.x + ax, pos[i].y - scroll_.y + ay);
  }
}

void GList::scrollToView(int index, bool, bool setFirst) {
  GObject* c = getChildAt(index);
  if (!c) return;
  // content position of the row = current position + scroll
  Vector2 p{c->x() + scroll_.x, c->y() + scroll_.y};
  Vector2 s = scroll_;
  bool vertical = layout == ListLayout::SingleColumn || layout == ListLayout::FlowHorizontal;
  if (vertical) {
    // Without setFirst the view moves no further than needed: a row at 250 with height 40 in a
    // view 200 high scrolls it from 0 to 90.
    if (setFirst || p.y < s.y) s.y = p.y;
    else if (p.y + c->height() > s.y + height_) s.y = p.y + c->height() - height_;
  } else {
    if (setFirst || p.x < s.x) s.x = p.x;
    else if (p.x + c->width() > s.x + width_) s.x = p.x + c->width() - width_;
  }
  setScrollPos(s);
}

int GList::getFirstChildInView() const {
  // Child positions already have scroll_ subtracted, so a bottom or right edge at or before 0
  // means scrolled past. A column of rows 50 high with scroll 60 gives index 1.
  for (int i = 0; i < numChildren(); ++i) {
    GObject* c = getChildAt(i);
    if (c->x() + c->width() > 0 && c->y() + c->height() > 0) return i;
  }
  return -1;
}

void GList::resizeToFit(int itemCount, int minSize) {
  arrangeItems();
  int n = std::min(itemCount, numChildren());
  if (n == 0) {
    if (layout == ListLayout::SingleRow) setWidth(static_cast<float>(minSize));
    else setHeight(static_cast<float>(minSize));
    return;
  }
  // Adding scroll_ back gives the content position, so the fitted size does not depend on the
  // current scrolling.
  GObject* last = getChildAt(n - 1);
  if (layout == ListLayout::SingleRow || layout == ListLayout::FlowVertical)
    setWidth(std::max(static_cast<float>(minSize), last->x() + scroll_.x + last->width()));
  else
    setHeight(std::max(static_cast<float>(minSize), last->y() + scroll_.y + last->height()));
}

GObject* GList::hitTest(Vector2 local) {
  // rows scrolled out of the list's rectangle are not touchable
  if (local.x < 0 || local.y < 0 || local.x >= width_ || local.y >= height_) return nullptr;
  return GComponent::hitTest(local);
}

void GList::setupFromDescription(const DescReader& e) {
  defaultItem = e.text("defaultItem", defaultItem);
  // In the order of ListLayout.
  static const char* const layouts[] = {"column", "row", "flowHorizontal", "flowVertical", "pagination"};
  layout = static_cast<ListLayout>(e.choice("layout", layouts, static_cast<int>(layout)));
  lineGap = e.number("lineGap", lineGap);
  columnGap = e.number("columnGap", columnGap);
  columnCount = e.whole("columnCount", columnCount);
  lineCount = e.whole("lineCount", lineCount);
  foldInvisibleItems = e.flag("foldInvisibleItems", foldInvisibleItems);
  // In the order of ListSelectionMode.
  static const char* const modes[] = {"single", "multiple", "multipleSingleClick", "none"};
  selectionMode = static_cast<ListSelectionMode>(e.choice("selectionMode", modes, static_cast<int>(selectionMode)));
  // Sets the list's size before rows are built, since the flow layouts wrap against width_ and
  // height_.
  GObject::setupFromDescription(e);
  // rows laid out in the editor: "numItems" default items, each a whole object tree
  int n = e.whole("numItems", 0, 0, kMaxDescribedItems);
  if (n > 0) setNumItems(n);
}

}  // namespace platform::ui
