// The two small widgets of the HUD's message handlers: the revive angel, a clip played once, and
// the full-screen mask of the door animation.
#pragma once

#include <functional>
#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GMovieClip;
}

class CustomAngelAnim : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomAngelAnim";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Plays the clip from its first frame to its last, once.
  void onCreate() override;

  platform::ui::GMovieClip* angle = nullptr;
  std::function<void()> onPlayEnd;
};

class CustomScreenMask : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomScreenMask";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override {}
};
