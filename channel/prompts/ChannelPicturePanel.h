// Base of the channel's picture prompts (find-me pictures and the desktop picture of one
// channel): a picture and the game's icons as the item draws them, and a close node. Where the
// close node is a press node it closes the screen; elsewhere it is only bound.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GLoader;
class GObject;
}  // namespace platform::ui
class ScaleButton;

class ChannelPicturePanel : public PanelBase {
 public:
  void on_click_buttonClose() { close(false); }

  platform::ui::GObject* buttonClose = nullptr;
  // The press feedback of a closing close node; null where the node only is bound.
  std::shared_ptr<ScaleButton> buttonClosePress;
  platform::ui::GLoader* image = nullptr;

 protected:
  // Binds the close node and the picture; every other child is the derived screen's.
  void bindCloseAndImage(bool closes);
  // A loader child; a missing one fails the build.
  platform::ui::GLoader* bindLoader(const char* field);
};
