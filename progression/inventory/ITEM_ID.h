// Item ids that code names directly, the reasons passed with an inventory change, the record of
// one change as the inventory announces it, and the grant reason of the reward popup.
#pragma once

#include <memory>
#include <string>

#include "framework/data/ItemTables.h"
#include "framework/ui/ItemInfo.h"

struct ITEM_ID {
  static constexpr const char* DIAMOND = "1";
  static constexpr const char* COIN = "2";
  static constexpr const char* ENERGY = "3";
  static constexpr const char* EXP = "4";
  static constexpr const char* UNLOCK = "5";
  static constexpr const char* QIANG_HUA_SHI = "13";
  static constexpr const char* SAPPHIRE = "15";
  static constexpr const char* LIAN_DAO = "30";
};

// Only used to decide and label statistics; -1 means none.
struct ITEM_CHANGE_REASON {
  static constexpr int SHOP_BUY = 0;
  static constexpr int TRY = 1;
  static constexpr int LEVEL = 2;
  static constexpr int ADV_GET = 3;
  static constexpr int DEBUG = 4;
  static constexpr int AUTO_INCREASE = 5;
  static constexpr int CDKEY = 6;
  static constexpr int BUY_ROLE = 10;
  static constexpr int BUY_UP = 11;
};

// Payload of "ITEM_CHANGE". The inventory takes it from the shared pool and puts it back right
// after the dispatch: listeners copy what they need and never keep it.
struct ItemChangeEvent {
  static constexpr const char* kPoolKey = "ItemChangeEvent";

  std::string uid;
  std::string itemId;
  int count = 0;
  int lastCount = 0;
  int changeCount = 0;
  std::shared_ptr<db_d::item_db> itemDb;  // null for an id without a row
  int reason = 0;
};

// The `reason` of an ItemInfo grant that the inventory already holds: the reward popup only shows
// it. With any other reason the popup adds the item when the player confirms.
struct showItemType {
  static constexpr const char* ONLY_SHOW = "ONLY_SHOW";
};
