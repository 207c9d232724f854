/*
 * Keeps the items, selected index and title of a drop-down choice, with the pop-up reduced to a
 * flag. setSelectedIndex updates index and title together; choose adds closing the drop-down and
 * firing the change event. The values list is matched to the items by position.
 */
#include "platform/ui/GComboBox.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ui/DescReader.h"
#include "platform/ui/UIPackage.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

GComboBox::GComboBox() {
  onClick().add([this](EventContext&) { dropdown_ = !items_.empty(); });
}

void GComboBox::setItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // Shrinking to 3 items moves index 4 to 2; an empty list gives -1 and an empty title.
  if (selected_ >= static_cast<int>(items_.size())) selected_ = static_cast<int>(items_.size()) - 1;
  setText(selected_ >= 0 ? items_[selected_] : std::string());
}

void GComboBox::setSelectedIndex(int i) {
  // -1 is accepted and clears the selection; other indexes out of range leave it unchanged.
  if (i < -1 || i >= static_cast<int>(items_.size())) return;
  selected_ = i;
  setText(i >= 0 ? items_[i] : std::string());
}

std::string GComboBox::value() const {
  return selected_ >= 0 && selected_ < static_cast<int>(values.size()) ? values[selected_] : std::string();
}

void GComboBox::setValue(const std::string& v) {
  // The first of several equal values wins, and an unknown value clears the selection.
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
  // Compared before setSelectedIndex overwrites selected_, so picking the current item again fires
  // nothing.
  bool changed = i != selected_;
  setSelectedIndex(i);
  if (changed) dispatchSimple(kEventChanged);
}

void GComboBox::constructExtension() {
  titleObj_ = getChild("title");
  if (!packageItem_) return;
  visibleItemCount = DescReader::ofItem(*packageItem_).sub("comboBox").whole("visibleItemCount", visibleItemCount);
}

void GComboBox::setupFromDescription(const DescReader& e) {
  GComponent::setupFromDescription(e);
  auto texts = [&](const char* key) {
    std::vector<std::string> out;
    if (const json* list = e.array(key))
      for (size_t i = 0; i < list->size(); ++i) out.push_back(e.textValue((*list)[i], fmt::format("{}[{}]", key, i)));
    return out;
  };
  std::vector<std::string> its = texts("items");
  values = texts("values");
  // A missing or empty list keeps the existing items and selection.
  if (!its.empty()) {
    items_ = std::move(its);
    setSelectedIndex(e.whole("selectedIndex", 0));
  }
}

}  // namespace platform::ui
