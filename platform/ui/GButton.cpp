#include "platform/ui/GButton.h"

#include <nlohmann/json.hpp>

#include "platform/ui/Controller.h"
#include "platform/ui/UIPackage.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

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

void GLabel::setupFromDescription(const json& e) {
  GComponent::setupFromDescription(e);
  if (e.contains("title") && e["title"].is_string()) setTitle(e["title"].get<std::string>());
}

// ---- GButton

GButton::GButton() {
  onTouchBegin().add([this](EventContext&) {
    down_ = true;
    updateState();
  });
  onTouchEnd().add([this](EventContext&) {
    if (!down_) return;
    down_ = false;
    updateState();
  });
  onRollOut().add([this](EventContext&) {
    if (!down_) return;
    down_ = false;
    updateState();
  });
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
  if (s && relatedController && !relatedPage.empty()) relatedController->setSelectedPage(relatedPage);
}

void GButton::setGrayed(bool g) { GComponent::setGrayed(g); }

void GButton::updateState() {
  if (!buttonController_) return;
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
    const json b = packageItem_->desc.value("button", json::object());
    std::string m = b.value("mode", std::string("common"));
    mode_ = m == "check" ? ButtonMode::Check : m == "radio" ? ButtonMode::Radio : ButtonMode::Common;
  }
  updateState();
}

void GButton::setupFromDescription(const json& e) {
  GComponent::setupFromDescription(e);
  if (e.contains("title") && e["title"].is_string()) setTitle(e["title"].get<std::string>());
  selectedTitle = e.value("selectedTitle", selectedTitle);
  selectedIcon = e.value("selectedIcon", selectedIcon);
  if (e.contains("mode") && e["mode"].is_string()) {
    std::string m = e["mode"].get<std::string>();
    mode_ = m == "check" ? ButtonMode::Check : m == "radio" ? ButtonMode::Radio : ButtonMode::Common;
  }
  if (e.contains("selected")) setSelected(e.value("selected", false));
}

void GButton::setupAfterAdd(const json& e) {
  GComponent::setupAfterAdd(e);
  if (parent_ && e.contains("relatedController") && e["relatedController"].is_string()) {
    relatedController = parent_->getController(e["relatedController"].get<std::string>());
    relatedPage = e.value("relatedPage", std::string());
  }
}

}  // namespace platform::ui
