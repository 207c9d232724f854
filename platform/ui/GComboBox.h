// A drop-down choice. Headless there is no pop-up list: a click opens the (virtual) drop-down and
// choose(i) is what a player's pick from it does.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/GComponent.h"

namespace platform::ui {

class GComboBox : public GComponent {
 public:
  GComboBox();
  const std::vector<std::string>& items() const { return items_; }
  void setItems(std::vector<std::string> items);
  std::vector<std::string> values;
  std::vector<std::string> icons;
  int visibleItemCount = 10;
  int selectedIndex() const { return selected_; }
  // Code selection: no onChanged.
  void setSelectedIndex(int i);
  std::string value() const;
  void setValue(const std::string& v);
  std::string text() const override { return title_; }
  void setText(const std::string& t) override;
  bool dropdownShown() const { return dropdown_; }
  // The player picks item i in the drop-down: selection changes, drop-down closes, onChanged fires.
  void choose(int i);
  EventListener& onChanged() { return listener(kEventChanged); }

 protected:
  void constructExtension() override;
  void setupFromDescription(const DescReader& entry) override;

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
  std::string title_;
  bool dropdown_ = false;
  GObject* titleObj_ = nullptr;
};

}  // namespace platform::ui
