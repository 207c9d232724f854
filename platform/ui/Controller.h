// A component's controller: a list of pages with one selected. Changing the page makes the
// component's children apply their gears (visibility, position, size per page).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/UIEvents.h"

namespace platform::ui {

class GComponent;

class Controller {
 public:
  Controller(GComponent* owner, std::string name, std::vector<std::string> pages);

  const std::string& name() const { return name_; }
  GComponent* parent() const { return owner_; }
  int selectedIndex() const { return selected_; }
  // Out-of-range indices are ignored; a change fires onChanged after the gears applied.
  void setSelectedIndex(int index);
  // Changes the page without firing onChanged (gears still apply).
  void setSelectedIndexQuiet(int index);
  int previousIndex() const { return previous_; }
  // Page name of the selected page ("" when there is none).
  std::string selectedPage() const;
  void setSelectedPage(const std::string& page);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const std::string& getPageName(int index) const;
  int getPageIndex(const std::string& page) const;  // -1 when missing
  bool hasPage(const std::string& page) const { return getPageIndex(page) >= 0; }
  void addPage(const std::string& name);

  EventListener& onChanged() { return onChanged_; }

 private:
  void change(int index, bool notify);

  GComponent* owner_;
  std::string name_;
  std::vector<std::string> pages_;
  int selected_ = -1;
  int previous_ = -1;
  EventListener onChanged_;
};

}  // namespace platform::ui
