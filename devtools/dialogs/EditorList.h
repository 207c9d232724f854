// The developer list chooser: a grid of text entries, an input box that filters them (whole
// entries only) and a close button. Choosing an entry closes the dialog and reports the entry's
// position in the opener's list; closing without a choice reports a cancel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GList;
class GTextInput;
class GObject;
}  // namespace platform::ui

class EditorList : public PanelBase {
 public:
  static constexpr const char* URL = "ui://debug/EditorList";
  static constexpr const char* kCloseLog = "---> on_click_btnClose";
  static constexpr float kListMargin = 20;
  static constexpr float kRowHeight = 50;

  using Items = std::shared_ptr<std::vector<std::string>>;
  // The request: onSelect gets the position in `items`; either callback may be absent.
  struct ListData {
    Items items;
    std::function<void(int)> onSelect;
    int width = 0;
    std::function<void()> onCancel;
  };

  // The array form: the texts are copied into a new list.
  static void openList(const std::vector<std::string>& items, std::function<void(int)> onSelect, int width,
                       std::function<void()> onCancel);
  // The list form: the dialog reads the opener's list itself (never changes it).
  static void openList(Items items, std::function<void(int)> onSelect, int width, std::function<void()> onCancel);

  void Dispose() override;
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  std::string PANEL_NAME() override { return "无效界面"; }
  void onLoaded() override;

  // Shows the entries equal to `text` (all of them for ""), in their order.
  void filter(const std::string& text);

  Items allItems;
  std::vector<std::string> curItems;
  platform::ui::GButton* btnClose = nullptr;
  platform::ui::GList* scrollList = nullptr;
  platform::ui::GTextInput* input = nullptr;
  float itemWidth = 0;

 private:
  void onClickClose();
  void onClickRow(platform::ui::GObject* row);

  std::shared_ptr<ListData> data_;
  // Per shown row: the position in allItems of the entry it shows.
  std::vector<int> curPositions_;
};
