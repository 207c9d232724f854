// The immediate-mode GUI pass: a component derived from GuiComponent gets onGUI() once a frame in
// the Draw phase, after the world has been handed to the backend and before the frame ends. Inside
// onGUI it lays out elements top-down from the screen's top left: ImmediateGui::space(px) leaves
// room, ImmediateGui::label(text) adds one line of text in the default font. The whole pass goes
// to the backend: the null backend keeps the last one for tests, the desktop window draws it over
// the UI.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform::render {

class RenderBackend;

// One laid-out element of a pass, in screen pixels (origin top left, y down).
struct GuiElement {
  enum class Kind { Space, Label };
  Kind kind = Kind::Space;
  std::string text;  // labels only
  float x = 0, y = 0;
  float height = 0;

  bool operator==(const GuiElement&) const = default;
};

// Components that draw with the pass: active and enabled ones take part, in the order they were
// enabled.
class GuiComponent : public Component {
 public:
  ~GuiComponent() override;
  // The pass calls this once a frame; lay the elements out with ImmediateGui.
  virtual void onGUI() = 0;
  // Overriders call these bases: they join and leave the pass.
  void onEnable() override;
  void onDisable() override;
};

class ImmediateGui {
 public:
  static constexpr float kLabelHeight = 20;  // one line of the default font
  static constexpr float kLabelFontSize = 16;
  static constexpr float kMargin = 4;        // from the screen's top left

  // Only inside onGUI (outside a pass they are ignored with a warning).
  static void space(float pixels);
  static void label(const std::string& text);

  // The render hook's share of the Draw phase: runs every GuiComponent's onGUI and hands the
  // elements to the backend (also an empty pass, so a backend's last pass never goes stale).
  static void runPass(RenderBackend& backend);
  // Components that take part now.
  static int componentCount();
};

}  // namespace platform::render
