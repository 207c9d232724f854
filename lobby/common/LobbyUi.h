// Small pieces the lobby's screens and rows share.
#pragma once

#include <string>

namespace platform::ui {
class GLoader;
}  // namespace platform::ui

namespace lobby {

// Shows the item's item_db icon; an item without a row or without an icon leaves the loader as
// it is.
void showItemIcon(platform::ui::GLoader* loader, const std::string& itemId);

}  // namespace lobby
