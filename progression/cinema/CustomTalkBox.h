// The story player's talk bubble: the spoken text, and the speaker's icon and name when a talk
// names a speaker.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"
#include "progression/cinema/TCinemaData.h"

namespace platform::ui {
class GGroup;
class GLoader;
class GRichTextField;
class GTextField;
}  // namespace platform::ui

class CustomTalkBox : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomTalkBox";
  // Where the box sits, in design coordinates (1024 x 576).
  static constexpr float kDesignX = 512;
  static constexpr float kDesignY = 497;

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // Hidden, at its design place.
  void init();
  // Shown, without a speaker until fillData names one.
  void show();
  // Fills the box; answers the typing time: characters (code points) / speed, whole seconds
  // (speed 0 or below: 0, typed at once).
  int fillData(const T_CINEMA_CMD_TALK& talk);
  void endTalk();
  void playTyping() {}

  platform::ui::GLoader* spriteTalkBox = nullptr;
  platform::ui::GLoader* spriteRoleIcon = nullptr;
  platform::ui::GRichTextField* textContent = nullptr;
  platform::ui::GTextField* textRoleName = nullptr;
  platform::ui::GGroup* groupRole = nullptr;
};
