// The player's inventory: one whole-number amount per item id, kept in the save record under
// "items_data". A component of the persistent entry object, added right after mSwitch; it loads
// on its first frame, before mAutoIncreaseItem starts. Every change saves at once and is announced
// as "ITEM_CHANGE" after it is stored; amounts stop at 2147483647 instead of wrapping.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

  std::string uid;
  std::map<std::string, RecoreItemInfo> m_data;

  void awake() override;
  void start() override;

  // Tops the item up first (mAutoIncreaseItem), then the stored amount; 0 without an entry.
  int getItemAmount(const std::string& itemId);
  // A count of 0 or less does nothing. An id without an item_db row is refused with one error and
  // changes nothing. Saves, then announces "ITEM_CHANGE". Always 0.
  int addItem(const std::string& itemId, int count, int reason);
  // A count of 0 or less succeeds without a change; an empty id, or less held than `count`,
  // fails and changes nothing. Needs no item_db row.
  bool subItem(const std::string& itemId, int count, int reason);
  // True for a count of 0 or less.
  bool enoughItem(const std::string& itemId, int count);
  bool isOwned(const std::string& itemId);

  // The stored entries themselves.
  std::map<std::string, RecoreItemInfo>& getAllItemInBag() { return m_data; }
  // Held ids (amount above 0) whose item_db type is `type`, in id order.
  std::vector<std::string> getItemByType(int type) const;
  int getItemCountByType(int type) const;
  // Every item_db id of that type, held or not, in table order.
  static std::vector<std::string> getAllItem(int type);
  // Never true: nothing sets the flag; the top-up runs first all the same.
  bool isItemRepeated(const std::string& itemId);

  // A count of 0 or less sells everything held. Pays count x sellPrice of sellItemId once the
  // removal succeeded (nothing for an item without a sell item).
  void sellItem(const std::string& itemId, int count);
  // Stores the amount as it is (no statistics, reason 0) and announces it with an event of its
  // own. Ignored for an empty id, a negative count or the amount already held.
  void setItem(const std::string& itemId, int count);
  // Items are never used up here; kept for the interface.
  void useItem(const std::string& itemId, int count);

  void loadRecord();
  void saveRecord();

  static void resetForTests();

 private:
  // Fills a pooled event, reports the statistics and dispatches; the event goes back afterwards.
  void announce(const std::string& itemId, int count, int lastCount, int reason);
};
