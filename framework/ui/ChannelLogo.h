// The logo a screen shows for the channel's game title: one table of titles to pages of the
// screen's "logo" controller, read by the loading screens and the main menu alike.
#pragma once

#include <string>

namespace platform::ui {
class GComponent;
}

namespace ChannelLogo {
inline constexpr const char* kController = "logo";

// The page a game title selects, or -1 to keep the item's own page.
int pageFor(const std::string& gameName);
// Selects the page for the channel's game title (StartupSeams::channelGameName) on the root's
// "logo" controller; nothing while the title is unknown or not in the table.
void show(platform::ui::GComponent* root);
}  // namespace ChannelLogo
