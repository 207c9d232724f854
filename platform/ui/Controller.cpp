/*
 * Keeps a list of page names and the index of the selected one. Both index setters, and through
 * them the page-name setter, end in change(), which stores the new index before it calls the
 * owner, so the owner can read the new page.
 */
#include "platform/ui/Controller.h"

#include "platform/ui/GComponent.h"

namespace platform::ui {

Controller::Controller(GComponent* owner, std::string name, std::vector<std::string> pages)
    : owner_(owner), name_(std::move(name)), pages_(std::move(pages)) {
  if (!pages_.empty()) selected_ = 0;
}

void Controller::setSelectedIndex(int index) { change(index, true); }
void Controller::setSelectedIndexQuiet(int index) { change(index, false); }

void Controller::change(int index, bool notify) {
  // Selecting the same page again does nothing, so previous_ keeps the last page that really
  // differed; a page name not in the list arrives here as -1 and is dropped too.
  if (index < 0 || index >= pageCount() || index == selected_) return;
  previous_ = selected_;
  selected_ = index;
  if (owner_) owner_->applyController(this);
  if (notify) {
    EventContext ctx;
    ctx.type = kEventChanged;
    onChanged_.call(ctx);
  }
}

std::string Controller::selectedPage() const {
  return selected_ >= 0 && selected_ < pageCount() ? pages_[selected_] : std::string();
}

void Controller::setSelectedPage(const std::string& page) { setSelectedIndex(getPageIndex(page)); }

const std::string& Controller::getPageName(int index) const {
  static const std::string empty;
  return index >= 0 && index < pageCount() ? pages_[index] : empty;
}

int Controller::getPageIndex(const std::string& page) const {
  for (int i = 0; i < pageCount(); ++i)
    if (pages_[i] == page) return i;
  return -1;
}

void Controller::addPage(const std::string& name) {
  pages_.push_back(name);
  if (selected_ < 0) selected_ = 0;
}

}  // namespace platform::ui
