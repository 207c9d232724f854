// The on-screen keyboard of the gift-code page: digits and lower-case letters append to the text,
// delete removes the last character. The gift-code screen leaves it unconnected: the code is
// always read from the text input.
#pragma once

#include <functional>
#include <string>

#include "framework/ui/CustomComponent.h"

class CustomKeybord : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomKeybord";
  static constexpr const char* kKeys = "0123456789abcdefghijklmnopqrstuvwxyz";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  const std::string& inputStr() const { return inputStr_; }
  // Calls onChange with the new text when one is set.
  void setInputStr(const std::string& text);
  void on_click_button(char key);
  void on_click_button_del();

  std::function<void(const std::string&)> onChange;

 private:
  std::string inputStr_;
};
