// Item, quest and content tables: inventory, goals and quests, rewards, goods, the tutorial and
// story steps, sound and language.
// Members are the JSON members of the configuration document, in document order; a member
// missing from a row keeps 0, false or empty.
#pragma once

#include <string>

#include "framework/data/DbBase.h"
#include "platform/codec/Fields.h"

namespace db_d {

// Keyed by item id.
struct item_db : DbBase {
  std::string id;
  int initCount = 0;
  std::string name;
  std::string icon;
  Strings sprite;
  int type = 0;
  int quality = 0;
  int shopGid = 0;
  std::string switchId;
  bool autoSell = false;
  std::string sellItemId;
  int sellPrice = 0;
  int price = 0;
  Strings partList;
  std::string payId;
  std::string unlcokRoleId;
  std::string skillId;
};
GAME_FIELDS(item_db, id, initCount, name, icon, sprite, type, quality, shopGid, switchId, autoSell,
            sellItemId, sellPrice, price, partList, payId, unlcokRoleId, skillId)

// Keyed by goal id; counters that quests test.
struct goal_db : DbBase {
  std::string id;
  std::string name;
  std::string actionId;
  std::string targetId;
  std::string type;
  int value = 0;
  bool bReset = false;
};
GAME_FIELDS(goal_db, id, name, actionId, targetId, type, value, bReset)

// Keyed by type; unused by the game.
struct goal_router_db : DbBase {
  std::string type;
  int router = 0;
};
GAME_FIELDS(goal_router_db, type, router)

// Keyed by quest id.
struct quest_db : DbBase {
  std::string id;
  int type = 0;
  int gid = 0;
  int order = 0;
  std::string switchId;
  std::string icon;
  Strings goals;
  std::string name;
  std::string desc;
  int statistics = 0;
  std::string roleId;
  Strings skillIds;
  std::string mapId;
  int coinCount = 0;
  Strings quest_reward;
  Strings boss_info;
  bool bHide = false;
};
GAME_FIELDS(quest_db, id, type, gid, order, switchId, icon, goals, name, desc, statistics, roleId,
            skillIds, mapId, coinCount, quest_reward, boss_info, bHide)

// Keyed by set id; one row per daily or weekly quest set.
struct daily_quest_db : DbBase {
  std::string idx;
  int order = 0;
  int quest_type = 0;
  Strings all_quest_reward1;
  Strings all_quest_reward2;
  std::string questId1;
  std::string questId2;
  std::string questId3;
  std::string questId4;
  std::string questId5;
  std::string questId6;
  std::string questId7;
  std::string questId8;
};
GAME_FIELDS(daily_quest_db, idx, order, quest_type, all_quest_reward1, all_quest_reward2, questId1,
            questId2, questId3, questId4, questId5, questId6, questId7, questId8)

// Keyed by sign-in day id.
struct signin_db : DbBase {
  std::string id;
  std::string item_id;
  int count = 0;
};
GAME_FIELDS(signin_db, id, item_id, count)

// Keyed by id; the manager reads row "1".
struct online_rewards_db : DbBase {
  std::string id;
  std::string reward_id;
  int max = 0;
  int once_increment = 0;
};
GAME_FIELDS(online_rewards_db, id, reward_id, max, once_increment)

// Keyed by goods id; the store's goods.
struct pay_db : DbBase {
  std::string id;
  std::string icon;
  std::string view;
  std::string prefab;
  std::string title;
  std::string name;
  std::string payCode;
  int order = 0;
  int gid = 0;
  int dialogStyle = 0;
  std::string desc1;
  std::string desc2;
  std::string firstCostItemId;
  std::string costItemId;
  std::string dropId;
  std::string switchId;
  int firstCostCount = 0;
  int costCount = 0;
  std::string getItemId;
  int getCount = 0;
  int statistics = 0;
  std::string price;
  int maxBuyCount = 0;
  std::string cost;
  std::string buy;
};
GAME_FIELDS(pay_db, id, icon, view, prefab, title, name, payCode, order, gid, dialogStyle, desc1,
            desc2, firstCostItemId, costItemId, dropId, switchId, firstCostCount, costCount,
            getItemId, getCount, statistics, price, maxBuyCount, cost, buy)

// Keyed by item id; items that refill over time.
struct auto_increase_db : DbBase {
  std::string itemId;
  std::string maxCheckItemId;
  int maxAmount = 0;
  int increaseCount = 0;
  int increaseDelta = 0;
  bool dayUpdate = false;
};
GAME_FIELDS(auto_increase_db, itemId, maxCheckItemId, maxAmount, increaseCount, increaseDelta,
            dayUpdate)

// Keyed by guide step id; the tutorial's steps.
struct guide_db : DbBase {
  std::string id;
  std::string nextId;
  bool bLastGuide = false;
  int statisPoint = 0;
  bool bSave = false;
  bool bForceGuide = false;
  std::string bindNodeName;
  Strings dragNodeName;
  Strings preEventId;
  Strings finishEventId;
  int nodeExtArena = 0;
  std::string tipContent;
  int tipStyle = 0;
  int tipDelayTime = 0;
  int tipWidgetX = 0;
  int tipWidgetY = 0;
  int maskType = 0;
  std::string soundId;
  std::string startGuideEvent;
  std::string completeGuideEvent;
  int maskSoundId = 0;
  bool bScene = false;
};
GAME_FIELDS(guide_db, id, nextId, bLastGuide, statisPoint, bSave, bForceGuide, bindNodeName,
            dragNodeName, preEventId, finishEventId, nodeExtArena, tipContent, tipStyle,
            tipDelayTime, tipWidgetX, tipWidgetY, maskType, soundId, startGuideEvent,
            completeGuideEvent, maskSoundId, bScene)

// Keyed by id; the story player's script rows.
struct story3_db : DbBase {
  std::string id;
  int step = 0;
  std::string time;
  std::string cmd;
  std::string arg1;
  std::string arg2;
  std::string arg3;
  std::string arg4;
  std::string arg5;
  std::string arg6;
  std::string arg7;
  std::string arg8;
};
GAME_FIELDS(story3_db, id, step, time, cmd, arg1, arg2, arg3, arg4, arg5, arg6, arg7, arg8)

// Keyed by anchor name; positions that story commands name.
struct cinema_anchor_db : DbBase {
  std::string key;
  float x = 0;
  float y = 0;
};
GAME_FIELDS(cinema_anchor_db, key, x, y)

// Keyed by id; unused by the game.
struct switch_db : DbBase {
  std::string id;
  int type = 0;
  std::string configs;
  int delta = 0;
  int duration = 0;
  int count = 0;
};
GAME_FIELDS(switch_db, id, type, configs, delta, duration, count)

// Keyed by text id.
struct language_db : DbBase {
  std::string id;
  std::string chinese;
  std::string english;
  std::string fanti;
};
GAME_FIELDS(language_db, id, chinese, english, fanti)

// Keyed by sound id; fileName is below "Assets/Game/sound/".
struct sound_db : DbBase {
  std::string id;
  std::string name;
  int type = 0;
  std::string fileName;
  bool bStopAllEffect = false;
  int length = 0;
};
GAME_FIELDS(sound_db, id, name, type, fileName, bStopAllEffect, length)

}  // namespace db_d
