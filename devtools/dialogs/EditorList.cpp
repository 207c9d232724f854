/*
 * Shows a list of texts to pick from and reports the choice by its position in the opener's full
 * list. Both openList forms end in one shared ListData sent as the panel's context; onLoaded takes
 * it, lays out the grid and fills it through filter. filter keeps curItems and curPositions_ in
 * step, the item renderer stores the position on the row, and a click reads it back from there.
 */
#include "devtools/dialogs/EditorList.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"

using platform::ui::GObject;

void EditorList::openList(const std::vector<std::string>& items, std::function<void(int)> onSelect, int width,
                          std::function<void()> onCancel) {
  openList(std::make_shared<std::vector<std::string>>(items), std::move(onSelect), width, std::move(onCancel));
}

void EditorList::openList(Items items, std::function<void(int)> onSelect, int width, std::function<void()> onCancel) {
  auto data = std::make_shared<ListData>();
  // A null list becomes an empty one, so the dialog opens with no rows.
  data->items = items ? std::move(items) : std::make_shared<std::vector<std::string>>();
  data->onSelect = std::move(onSelect);
  data->width = width;
  data->onCancel = std::move(onCancel);
  Director::openPanel<EditorList>(std::any(data), nullptr);
}

void EditorList::Dispose() { PanelBase::Dispose(); }

void EditorList::getExportNodeNames() {
  btnClose = ExportViewTool::bindButton(*this, "btnClose", [this] { onClickClose(); });
  scrollList = ExportViewTool::bindRequired<platform::ui::GList>(*this, "scrollList");
  input = ExportViewTool::bindRequired<platform::ui::GTextInput>(*this, "input");
}

void EditorList::onLoaded() {
  if (auto* d = std::any_cast<std::shared_ptr<ListData>>(&context); d && *d) data_ = *d;
  // These two defaults let filter and the click handlers use data_ and allItems without a null
  // check.
  if (!data_) data_ = std::make_shared<ListData>();
  if (!data_->items) data_->items = std::make_shared<std::vector<std::string>>();
  allItems = data_->items;

  // With a list 620 wide and a requested width of 250, x is 600, floor(2.4) gives 2 columns and
  // itemWidth becomes 300, so the rows fill the line.
  const float x = scrollList->width() - kListMargin;
  // A width of 0 or less would divide by zero: one column of the whole width instead.
  const int columns = data_->width > 0 ? std::max(1, static_cast<int>(std::floor(x / static_cast<float>(data_->width)))) : 1;
  itemWidth = x / static_cast<float>(columns);

  scrollList->setVirtual();
  scrollList->layout = platform::ui::ListLayout::FlowHorizontal;
  scrollList->columnCount = columns;
  scrollList->itemRenderer = [this](int index, GObject* row) {
    if (index < 0 || index >= static_cast<int>(curItems.size())) return;
    row->setText(curItems[static_cast<size_t>(index)]);
    row->setSize(itemWidth, kRowHeight);
    // The row index stops matching the list position once a filter is on, so the row carries the
    // position itself.
    row->qfData = curPositions_[static_cast<size_t>(index)];
  };
  scrollList->onClickItem().add([this](platform::ui::EventContext& ctx) {
    if (auto* row = std::any_cast<GObject*>(&ctx.data)) onClickRow(*row);
  });
  input->onChanged().add([this] { filter(input->text()); });
  // The first fill comes last, when the layout and the renderer are already set.
  filter("");
}

// For the entries a, b, a the text "a" keeps both duplicates, with positions 0 and 2.
void EditorList::filter(const std::string& text) {
  curItems.clear();
  curPositions_.clear();
  for (size_t i = 0; i < allItems->size(); ++i) {
    if (!text.empty() && (*allItems)[i] != text) continue;
    curItems.push_back((*allItems)[i]);
    curPositions_.push_back(static_cast<int>(i));
  }
  scrollList->setNumItems(static_cast<int>(curItems.size()));
}

void EditorList::onClickRow(GObject* row) {
  // A row that holds no int is ignored and the dialog stays open.
  const int* position = row ? std::any_cast<int>(&row->qfData) : nullptr;
  if (!position) return;
  const int chosen = *position;
  // The local copy keeps the request and its callback alive while the panel closes.
  auto data = data_;
  close(false);
  if (data->onSelect) data->onSelect(chosen);
}

void EditorList::onClickClose() {
  platform::log::info(kCloseLog);
  auto data = data_;
  close(false);
  if (data->onCancel) data->onCancel();
}
