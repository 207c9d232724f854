/*
 * Mirrors the state of labels and buttons onto a title child and an icon child, which
 * constructExtension looks up by name. Until that lookup has run, the setters only store their
 * values. A button's touch listeners change down_ and its click listener changes selected_;
 * updateState then turns these flags into a page of the "button" controller.
 */
#include "platform/ui/GButton.h"

#include <nlohmann/json.hpp>

#include "platform/ui/Controller.h"
#include "platform/ui/DescReader.h"
#include "platform/ui/UIPackage.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

namespace {
// In the order of ButtonMode.
constexpr const char* kModeNames[] = {"common", "check", "radio"};
}  // namespace

// ---- GLabel

void GLabel::setTitle(const std::string& t) {
  title_ = t;
  if (titleObj_) titleObj_->setText(t);
}

void GLabel::setIcon(const std::string& u) {
  icon_ = u;
  if (iconObj_) iconObj_->setIcon(u);
}

void GLabel::constructExtension() {
  titleObj_ = getChild("title");
  iconObj_ = getChild("icon");
  if (titleObj_) title_ = titleObj_->text();
  if (iconObj_) icon_ = iconObj_->icon();
}

void GLabel::setupFromDescription(const DescReader& e) {
  GComponent::setupFromDescription(e);
  if (e.has("title")) setTitle(e.text("title", title_));
}

// ---- GButton

GButton::GButton() {
  onTouchBegin().add([this](EventContext&) {
    down_ = true;
    updateState();
  });
  onTouchEnd().add([this](EventContext&) {
    // A roll-out has already cleared down_, so a touch that ends afterwards changes nothing.
    if (!down_) return;
    down_ = false;
    updateState();
  });
  onRollOut().add([this](EventContext&) {
    if (!down_) return;
    down_ = false;
    updateState();
  });
  // Check mode toggles and fires on each click. Radio mode reacts only while unselected, so a
  // click cannot switch it off. The event is sent here and not in setSelected, which keeps changes
  // made by code silent.
  onClick().add([this](EventContext&) {
    if (!changeStateOnClick) return;
    if (mode_ == ButtonMode::Check) {
      setSelected(!selected_);
      dispatchSimple(kEventChanged);
    } else if (mode_ == ButtonMode::Radio && !selected_) {
      setSelected(true);
      dispatchSimple(kEventChanged);
    }
  });
}

void GButton::setTitle(const std::string& t) {
  title_ = t;
  applyTitle();
}

void GButton::setIcon(const std::string& u) {
  icon_ = u;
  applyTitle();
}

// An empty selected variant falls back to the normal value: with title_ "Buy" and selectedTitle
// "", both states show "Buy".
void GButton::applyTitle() {
  if (titleObj_) titleObj_->setText(selected_ && !selectedTitle.empty() ? selectedTitle : title_);
  if (iconObj_) iconObj_->setIcon(selected_ && !selectedIcon.empty() ? selectedIcon : icon_);
}

void GButton::setSelected(bool s) {
  if (mode_ == ButtonMode::Common) return;
  if (selected_ == s) return;
  selected_ = s;
  applyTitle();
  updateState();
  // Only selecting drives the related controller; deselecting leaves its page as it is.
  if (s && relatedController && !relatedPage.empty()) relatedController->setSelectedPage(relatedPage);
}

void GButton::setGrayed(bool g) { GComponent::setGrayed(g); }

void GButton::updateState() {
  if (!buttonController_) return;
  // A selected button stays on "down" after the touch ends, because either flag is enough.
  bool on = down_ || selected_;
  std::string page = on ? (over_ && buttonController_->hasPage("selectedOver") ? "selectedOver" : "down")
                        : (over_ && buttonController_->hasPage("over") ? "over" : "up");
  if (buttonController_->hasPage(page)) buttonController_->setSelectedPage(page);
}

void GButton::constructExtension() {
  titleObj_ = getChild("title");
  iconObj_ = getChild("icon");
  buttonController_ = getController("button");
  if (titleObj_) title_ = titleObj_->text();
  if (iconObj_) icon_ = iconObj_->icon();
  if (packageItem_) {
    DescReader b = DescReader::ofItem(*packageItem_).sub("button");
    mode_ = static_cast<ButtonMode>(b.choice("mode", kModeNames, 0));
  }
  updateState();
}

void GButton::setupFromDescription(const DescReader& e) {
  GComponent::setupFromDescription(e);
  if (e.has("title")) setTitle(e.text("title", title_));
  selectedTitle = e.text("selectedTitle", selectedTitle);
  selectedIcon = e.text("selectedIcon", selectedIcon);
  // The mode must be read before "selected", since setSelected ignores calls in Common mode.
  mode_ = static_cast<ButtonMode>(e.choice("mode", kModeNames, static_cast<int>(mode_)));
  if (e.has("selected")) setSelected(e.flag("selected", false));
}

void GButton::setupAfterAdd(const DescReader& e) {
  GComponent::setupAfterAdd(e);
  // The controller belongs to the parent, so this needs parent_ set. A selection made in
  // setupFromDescription ran before this link existed and did not switch the parent's page.
  if (parent_ && e.has("relatedController")) {
    relatedController = parent_->getController(e.text("relatedController"));
    relatedPage = e.text("relatedPage");
  }
}

}  // namespace platform::ui
