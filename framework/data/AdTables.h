// Ad, screen and statistics tables: ad points, the per-screen ad and statistics hooks, inventory
// statistics reasons.
// Members are the JSON members of the configuration document, in document order; a member
// missing from a row keeps 0, false or empty.
#pragma once

#include <string>

#include "framework/data/DbBase.h"
#include "platform/codec/Fields.h"

namespace db_d {

// Keyed by ad point name; the rows of adv_banner_int_db are merged in at load.
struct adv_db : DbBase {
  std::string advName;
  std::string advId;
  std::string advType;
  int defaultRate = 0;
  std::string vexKey;
  int vexIndex = 0;
  std::string vexCdKey;
  int vexCdIndex = 0;
  std::string vexCountKey;
  int vexCountIndex = 0;
  bool pauseSound = false;
  std::string tag;
  std::string desc;
  int rewardItemId = 0;
  int rewardAmount = 0;
};
GAME_FIELDS(adv_db, advName, advId, advType, defaultRate, vexKey, vexIndex, vexCdKey, vexCdIndex,
            vexCountKey, vexCountIndex, pauseSound, tag, desc, rewardItemId, rewardAmount)

// Keyed by ad point name; the same members as adv_db in another order.
struct adv_banner_int_db : DbBase {
  std::string advName;
  int rewardItemId = 0;
  int rewardAmount = 0;
  std::string advId;
  std::string advType;
  int defaultRate = 0;
  std::string vexKey;
  int vexIndex = 0;
  std::string vexCdKey;
  int vexCdIndex = 0;
  std::string vexCountKey;
  int vexCountIndex = 0;
  bool pauseSound = false;
  std::string tag;
  std::string desc;
};
GAME_FIELDS(adv_banner_int_db, advName, rewardItemId, rewardAmount, advId, advType, defaultRate,
            vexKey, vexIndex, vexCdKey, vexCdIndex, vexCountKey, vexCountIndex, pauseSound, tag,
            desc)

// Keyed by screen name (the item name of its UI URL); which ads a screen shows.
struct ad_banner_int_ui_db : DbBase {
  std::string viewName;
  int index = 0;
  std::string desc;
  std::string bannerEventId;
  bool bBannerOpened = false;
  std::string intEventId;
  bool bInterOpened = false;
};
GAME_FIELDS(ad_banner_int_ui_db, viewName, index, desc, bannerEventId, bBannerOpened, intEventId,
            bInterOpened)

// Keyed by screen name; the cross-promotion icon of a screen.
struct jump_point_event_db : DbBase {
  std::string viewName;
  int index = 0;
  std::string desc;
  bool bJumpSingle = false;
  bool bJumpBanner = false;
  bool bJumpLeft = false;
  int bJumpBannerOffsetY = 0;
  int bJumpLeftOffsetY = 0;
};
GAME_FIELDS(jump_point_event_db, viewName, index, desc, bJumpSingle, bJumpBanner, bJumpLeft,
            bJumpBannerOffsetY, bJumpLeftOffsetY)

// Keyed by screen name; unused by the game.
struct ui_statis_button_db : DbBase {
  std::string viewName;
  int index = 0;
  std::string desc;
};
GAME_FIELDS(ui_statis_button_db, viewName, index, desc)

// Keyed by screen name; the statistics stage held while the screen has focus.
struct ui_statis_duration_db : DbBase {
  std::string viewName;
  int index = 0;
  std::string desc;
};
GAME_FIELDS(ui_statis_duration_db, viewName, index, desc)

// Rows per screen name (panelName); unused by the game.
struct view_method_call_point_event_db : DbBase {
  std::string panelName;
  int index = 0;
  std::string methodName;
  int pointEventId = 0;
  std::string desc;
};
GAME_FIELDS(view_method_call_point_event_db, panelName, index, methodName, pointEventId, desc)

// Plain array; the position is a reason code of inventory changes.
struct item_add_sub_statis_db : DbBase {
  int index = 0;
  std::string desc;
  bool bAddItem = false;
};
GAME_FIELDS(item_add_sub_statis_db, index, desc, bAddItem)

// Keyed by subVexKey; unused by the game.
struct sub_vex : DbBase {
  std::string subVexKey;
  std::string vexKey;
  int idx = 0;
};
GAME_FIELDS(sub_vex, subVexKey, vexKey, idx)

}  // namespace db_d
