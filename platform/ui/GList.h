// A list of items built from a default item URL (or a per-index provider). Setting numItems
// re-renders every row through itemRenderer; removed rows go to a pool and come back from it.
// Virtual mode keeps the same contract headless (every row exists; rendering is identical).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/GComponent.h"

namespace platform::ui {

enum class ListLayout { SingleColumn, SingleRow, FlowHorizontal, FlowVertical, Pagination };
enum class ListSelectionMode { Single, Multiple, MultipleSingleClick, None };

class GList : public GComponent {
 public:
  // Most rows a description may ask a list to build ("numItems"): each row is a whole object tree.
  static constexpr int kMaxDescribedItems = 1000;

  GList();
  ~GList() override;

  std::string defaultItem;
  // Called for each row index with its item object when rows are rendered.
  std::function<void(int index, GObject* item)> itemRenderer;
  // URL of the item for an index (empty: defaultItem).
  std::function<std::string(int index)> itemProvider;
  ListLayout layout = ListLayout::SingleColumn;
  int lineCount = 0;    // rows per column in flow-vertical layouts (0: as many as fit)
  int columnCount = 0;  // columns per row in flow-horizontal layouts (0: as many as fit)
  float lineGap = 0;
  float columnGap = 0;
  ListSelectionMode selectionMode = ListSelectionMode::Single;
  bool autoResizeItem = false;
  // Hidden rows take no place in the layout ("foldInvisibleItems"); otherwise they keep theirs.
  bool foldInvisibleItems = false;

  int numItems() const { return numItems_; }
  // Makes exactly n rows (reusing pooled items) and renders every row.
  void setNumItems(int n);
  void refreshVirtualList() { setNumItems(numItems_); }
  void setVirtual() { virtual_ = true; }
  void setVirtualAndLoop() { virtual_ = true; loop_ = true; }
  bool isVirtual() const { return virtual_; }

  GObject* addItemFromPool(const std::string& url = {});
  GObjectPtr getFromPool(const std::string& url = {});
  void returnToPool(const GObjectPtr& obj);
  void removeChildToPoolAt(int index);
  void removeChildToPool(GObject* child);
  void removeChildrenToPool(int begin = 0, int end = -1);
  int poolCount() const;
  int childIndexToItemIndex(int index) const { return index; }
  int itemIndexToChildIndex(int index) const { return index; }

  int selectedIndex() const;
  void setSelectedIndex(int index);
  std::vector<int> getSelection() const;
  void addSelection(int index, bool scrollItToView = false);
  void removeSelection(int index);
  void clearSelection();
  void selectAll();

  // Scroll position (headless scrolling: the offset of the view into the content).
  Vector2 scrollPos() const { return scroll_; }
  void setScrollPos(Vector2 p);
  Vector2 contentSize() const { return content_; }
  // Scrolls so the row at index is in view (setFirst: it becomes the first visible row).
  void scrollToView(int index, bool ani = false, bool setFirst = false);
  int getFirstChildInView() const;
  // Lays the rows out again (after sizes changed) and fits the list to them when asked.
  void arrangeItems();
  void resizeToFit(int itemCount = 1000000, int minSize = 0);

  EventListener& onClickItem() { return listener(kEventClickItem); }

 protected:
  void setupFromDescription(const DescReader& entry) override;
  void onChildAdded(GObject* child) override;
  void onChildRemoved(GObject* child) override;
  GObject* hitTest(Vector2 local) override;

 private:
  void onItemClick(EventContext& ctx);
  std::string urlFor(int index) const;
  std::map<std::string, std::vector<GObjectPtr>> pool_;
  std::map<const GObject*, int> clickIds_;
  void syncSelection();
  std::set<int> selection_;
  int numItems_ = 0;
  bool virtual_ = false;
  bool loop_ = false;
  Vector2 scroll_;
  Vector2 content_;
};

}  // namespace platform::ui
