/*
 * Looks up the item's row and changes the loader only when there is an icon to show.
 */
#include "lobby/common/LobbyUi.h"

#include "framework/data/db.h"
#include "platform/ui/GBasic.h"

namespace lobby {

void showItemIcon(platform::ui::GLoader* loader, const std::string& itemId) {
  if (!loader) return;
  auto row = db::get_item_db(itemId);
  if (row && !row->icon.empty()) loader->setURL(row->icon);
}

}  // namespace lobby
