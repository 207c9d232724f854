// The developer editor widgets of package "debug" that only bind their children: a check box,
// a colour, an input, a slider and a picture, each with its title. Nothing in the game places
// them but two inactive developer panels.
#pragma once

#include <string>

#include "framework/ui/CustomButton.h"
#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GGraph;
class GImage;
class GSlider;
class GTextField;
class GTextInput;
}  // namespace platform::ui

class CustomEditorCheckBox : public CustomButton {
 public:
  static constexpr const char* URL = "ui://debug/CustomEditorCheckBox";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override {}
  platform::ui::GImage* imageGou = nullptr;
};

class CustomEditorColor : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://debug/CustomEditorColor";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override {}
  platform::ui::GTextField* titleText = nullptr;
  platform::ui::GGraph* colorGraph = nullptr;
};

class CustomEditorInput : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://debug/CustomEditorInput";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override {}
  platform::ui::GTextField* titleText = nullptr;
  platform::ui::GTextInput* input = nullptr;
};

class CustomEditorSlider : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://debug/CustomEditorSlider";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override {}
  platform::ui::GTextField* titleText = nullptr;
  platform::ui::GSlider* slider = nullptr;
};

class CustomEditorTextrue : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://debug/CustomEditorTextrue";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override {}
  platform::ui::GTextField* titleText = nullptr;
  platform::ui::GImage* texture = nullptr;
};
