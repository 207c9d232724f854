// The player's inventory: one whole-number amount per item id, kept in the save record under
// "items_data". A component of the persistent entry object, added right after mSwitch; it loads
// on its first frame, before mAutoIncreaseItem starts.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"
#include "progression/inventory/ITEM_ID.h"

// One entry of the inventory as stored.
struct RecoreItemInfo {
  int32_t amount = 0;
  bool bRepeated = false;  // every write stores false
};
GAME_FIELDS(RecoreItemInfo, amount, bRepeated)

class mItem : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "items_data";

  static inline platform::Ptr<mItem> Inst;
  // The statistics report of an addition (item id, amount added, reason), installed by the
  // composition. Unset: not reported.
  static inline std::function<void(const std::string& itemId, int amountDelta, const std::string& reason)>
      statisOnAddItemAmount;

  std::string uid;
  std::map<std::string, RecoreItemInfo> m_data;

  void awake() override;
  void start() override;

  // Tops the item up first (mAutoIncreaseItem), then the stored amount; 0 without an entry.
  int getItemAmount(const std::string& itemId);
  // A count of 0 or less does nothing. An id without an item_db row is refused with an error and
  // changes nothing. Saves, then announces "ITEM_CHANGE". Always 0.
  int addItem(const std::string& itemId, int count, int reason);

  void loadRecord();
  void saveRecord();

  static void resetForTests();
};
