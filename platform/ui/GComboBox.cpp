#include "platform/ui/GComboBox.h"

#include <nlohmann/json.hpp>

#include "platform/ui/UIPackage.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

GComboBox::GComboBox() {
  onClick().add([this](EventContext&) { dropdown_ = !items_.empty(); });
}

void GComboBox::setItems(std::vector<std::string> items) {
  items_ = std::move(items);
  if (selected_ >= static_cast<int>(items_.size())) selected_ = static_cast<int>(items_.size()) - 1;
  setText(selected_ >= 0 ? items_[selected_] : std::string());
}

void GComboBox::setSelectedIndex(int i) {
  if (i < -1 || i >= static_cast<int>(items_.size())) return;
  selected_ = i;
  setText(i >= 0 ? items_[i] : std::string());
}

std::string GComboBox::value() const {
  return selected_ >= 0 && selected_ < static_cast<int>(values.size()) ? values[selected_] : std::string();
}

void GComboBox::setValue(const std::string& v) {
  for (int i = 0; i < static_cast<int>(values.size()); ++i)
    if (values[i] == v) {
      setSelectedIndex(i);
      return;
    }
  setSelectedIndex(-1);
}

void GComboBox::setText(const std::string& t) {
  title_ = t;
  if (titleObj_) titleObj_->setText(t);
}

void GComboBox::choose(int i) {
  dropdown_ = false;
  if (i < 0 || i >= static_cast<int>(items_.size())) return;
  bool changed = i != selected_;
  setSelectedIndex(i);
  if (changed) dispatchSimple(kEventChanged);
}

void GComboBox::constructExtension() {
  titleObj_ = getChild("title");
  if (!packageItem_) return;
  const json c = packageItem_->desc.value("comboBox", json::object());
  visibleItemCount = c.value("visibleItemCount", visibleItemCount);
}

void GComboBox::setupFromDescription(const json& e) {
  GComponent::setupFromDescription(e);
  std::vector<std::string> its;
  for (const auto& v : e.value("items", json::array()))
    if (v.is_string()) its.push_back(v.get<std::string>());
  values.clear();
  for (const auto& v : e.value("values", json::array()))
    if (v.is_string()) values.push_back(v.get<std::string>());
  if (!its.empty()) {
    items_ = std::move(its);
    setSelectedIndex(e.value("selectedIndex", 0));
  }
}

}  // namespace platform::ui
