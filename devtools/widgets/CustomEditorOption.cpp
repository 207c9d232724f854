/*
 * Keeps a drop-down and a list of option values in step: init fills both in the same order, so the
 * selected index is also the index into _options. A change of the drop-down updates _value before
 * the callback sees it, and setValue goes the other way, from value to index.
 */
#include "devtools/widgets/CustomEditorOption.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GComboBox.h"

void CustomEditorOption::getExportNodeNames() {
  titleText = ExportViewTool::bindRequired<platform::ui::GTextField>(*this, "titleText");
  tab = ExportViewTool::bindRequired<platform::ui::GComboBox>(*this, "tab");
}

void CustomEditorOption::setTitle(const std::string& text) {
  if (titleText) titleText->setText(text);
}

void CustomEditorOption::init(std::vector<CustomOptionData> options) {
  _options = std::move(options);
  std::vector<std::string> descs;
  for (const auto& o : _options) descs.push_back(o.desc);
  if (tab) tab->setItems(std::move(descs));
}

void CustomEditorOption::onChangeCallback(Callback callback) {
  callback_ = std::move(callback);
  if (listening_ || !tab) return;
  // The listener is added once and reads callback_ when it fires, so a later call replaces the
  // callback without adding a second listener.
  listening_ = true;
  tab->onChanged().add([this] {
    const int i = tab->selectedIndex();
    if (i < 0 || i >= static_cast<int>(_options.size())) return;
    _value = _options[static_cast<size_t>(i)].value;
    if (callback_) callback_(_value);
  });
}

void CustomEditorOption::setValue(const std::shared_ptr<std::any>& value) {
  if (!value) return;
  _value = value;
  for (size_t i = 0; i < _options.size(); ++i)
    if (_options[i].value == value && tab) tab->setSelectedIndex(static_cast<int>(i));
}
