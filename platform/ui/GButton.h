// Buttons and labels: components with a "title" text child and an "icon" loader child.
// A button's "button" controller follows its state (pages "up", "down", "over", "selectedOver").
#pragma once

#include <string>

#include "platform/ui/GComponent.h"

namespace platform::ui {

class GLabel : public GComponent {
 public:
  std::string title() const { return title_; }
  void setTitle(const std::string& t);
  std::string text() const override { return title(); }
  void setText(const std::string& t) override { setTitle(t); }
  std::string icon() const override { return icon_; }
  void setIcon(const std::string& u) override;
  GObject* getTextField() const { return titleObj_; }

 protected:
  void constructExtension() override;
  void setupFromDescription(const DescReader& entry) override;
  std::string title_;
  std::string icon_;
  GObject* titleObj_ = nullptr;
  GObject* iconObj_ = nullptr;
};

enum class ButtonMode { Common, Check, Radio };

class GButton : public GComponent {
 public:
  GButton();
  std::string title() const { return title_; }
  void setTitle(const std::string& t);
  std::string text() const override { return title(); }
  void setText(const std::string& t) override { setTitle(t); }
  std::string icon() const override { return icon_; }
  void setIcon(const std::string& u) override;
  std::string selectedTitle;
  std::string selectedIcon;
  bool selected() const { return selected_; }
  // Changes the state without onChanged (as code does); a click in Check/Radio mode fires it.
  void setSelected(bool s);
  ButtonMode mode() const { return mode_; }
  void setMode(ButtonMode m) { mode_ = m; }
  bool changeStateOnClick = true;
  // Radio buttons can drive a controller of the parent: selecting this button selects `relatedPage`.
  Controller* relatedController = nullptr;
  std::string relatedPage;
  bool isDown() const { return down_; }
  GObject* getTextField() const { return titleObj_; }
  EventListener& onChanged() { return listener(kEventChanged); }
  void setGrayed(bool g) override;

 protected:
  void constructExtension() override;
  void setupFromDescription(const DescReader& entry) override;
  void setupAfterAdd(const DescReader& entry) override;
  void updateState();
  void applyTitle();
  std::string title_;
  std::string icon_;
  bool selected_ = false;
  bool down_ = false;
  bool over_ = false;
  ButtonMode mode_ = ButtonMode::Common;
  GObject* titleObj_ = nullptr;
  GObject* iconObj_ = nullptr;
  Controller* buttonController_ = nullptr;
};

}  // namespace platform::ui
