/*
 * Matches the channel's game title exactly, case included, against fixed titles and applies the
 * resulting page to a screen's controller.
 */
#include "framework/ui/ChannelLogo.h"

#include "framework/app/StartupSeams.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"

namespace ChannelLogo {

int pageFor(const std::string& gameName) {
  if (gameName == "洞窟新生版") return 0;
  if (gameName == "Cavern Reborn" || gameName == "灯火守夜人" || gameName == "Lantern Siege:Nightfall") return 1;
  if (gameName == "突围演练场") return 2;
  return -1;
}

void show(platform::ui::GComponent* root) {
  if (!root || !StartupSeams::channelGameName) return;
  auto name = StartupSeams::channelGameName();
  if (!name) return;
  int page = pageFor(*name);
  // Both guards matter: a root may have no such controller, and -1 means no page to select.
  if (auto* logo = root->getController(kController); logo && page >= 0) logo->setSelectedIndex(page);
}

}  // namespace ChannelLogo
