// The developer option widget of package "debug": a title and a drop-down whose choices carry
// values (the item editor's type choice).
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GComboBox;
class GTextField;
}  // namespace platform::ui

class CustomEditorOption : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://debug/CustomEditorOption";
  // One choice: its value is one held object, so setValue finds it by identity.
  struct CustomOptionData {
    std::string desc;
    std::shared_ptr<std::any> value;
    CustomOptionData() = default;
    CustomOptionData(std::string d, std::any v) : desc(std::move(d)), value(std::make_shared<std::any>(std::move(v))) {}
  };
  using Callback = std::function<void(const std::shared_ptr<std::any>& value)>;

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override {}

  void setTitle(const std::string& text);
  // Shows every option's desc, in order, and keeps the list.
  void init(std::vector<CustomOptionData> options);
  // On every change of the drop-down: the value becomes the chosen option's, then the callback.
  void onChangeCallback(Callback callback);
  const std::shared_ptr<std::any>& getValue() const { return _value; }
  // Ignores null; otherwise holds it and selects the option holding that very object (an equal
  // copy selects nothing).
  void setValue(const std::shared_ptr<std::any>& value);

  std::shared_ptr<std::any> _value;
  std::vector<CustomOptionData> _options;
  platform::ui::GTextField* titleText = nullptr;
  platform::ui::GComboBox* tab = nullptr;

 private:
  Callback callback_;
  bool listening_ = false;
};

