// Message ids of the bus, as string constants equal to their names. Payloads travel as std::any;
// the comments say what an id carries where the sender is not obvious. A few ids are sent as plain
// texts without a constant: "WAIT_LOADING_CLOSE", "MSG_OPEN_PANEL" (the opened screen's source name)
// and "MSG_GUIDE_EVENT" (the guide event id text).
#pragma once

#include <string_view>

struct BASE_MSG {
  static constexpr std::string_view VIEW_RESIZE = "VIEW_RESIZE";
  static constexpr std::string_view SYS_SHOW = "SYS_SHOW";
  static constexpr std::string_view SYS_HIDE = "SYS_HIDE";
  static constexpr std::string_view SYS_KEY_DOWN = "SYS_KEY_DOWN";
  static constexpr std::string_view SYS_KEY_UP = "SYS_KEY_UP";
  static constexpr std::string_view SYS_MOUSE_WHEEL = "SYS_MOUSE_WHEEL";
  static constexpr std::string_view SYS_RIGHT_MOUSE_DOWN = "SYS_RIGHT_MOUSE_DOWN";
  static constexpr std::string_view SYS_RIGHT_MOUSE_UP = "SYS_MOUSE_UP";  // not its own name: listeners expect this text
  static constexpr std::string_view RES_LOAD_START = "RES_LOAD_START";  // the text "开始加载"
  static constexpr std::string_view RES_LOAD_PROGRESS = "RES_LOAD_PROGRESS";  // float progress 0 to 1
  static constexpr std::string_view RES_LOAD_END = "RES_LOAD_END";  // int, number of the finished scene or panel load
  static constexpr std::string_view CFG_LOAD_FINISH = "CFG_LOAD_FINISH";
  static constexpr std::string_view UI_SHOW_TIP = "UI_SHOW_TIP";  // the tip text
  static constexpr std::string_view SDK_EXIT_GAME = "SDK_EXIT_GAME";
  static constexpr std::string_view SDK_VIDEO_VISIBLE = "SDK_VIDEO_VISIBLE";  // bool, true = shown
  static constexpr std::string_view SDK_SHARE_SUC = "SDK_SHARE_SUC";
  static constexpr std::string_view SDK_SHARE_FAIL = "SDK_SHARE_FAIL";
  static constexpr std::string_view SDK_LOGIN_STATE = "SDK_LOGIN_STATE";
  static constexpr std::string_view SDK_LOGIN_RESULT = "SDK_LOGIN_RESULT";
  static constexpr std::string_view SDK_INSTALL_SHORTCUT_SUC = "SDK_INSTALL_SHORTCUT_SUC";
  static constexpr std::string_view SDK_GET_SHORTCUT_STATE_SUC = "SDK_GET_SHORTCUT_STATE_SUC";
  static constexpr std::string_view SDK_VEX_CHANGED = "SDK_VEX_CHANGED";
  static constexpr std::string_view SDK_VIDEO_SHARE_SUC = "SDK_VIDEO_SHARE_SUC";
  static constexpr std::string_view SDK_VIDEO_SHARE_FAIL = "SDK_VIDEO_SHARE_FAIL";
  static constexpr std::string_view SDK_OPEN_JUMP_RESULT = "SDK_OPEN_JUMP_RESULT";
  static constexpr std::string_view SDK_JUMP_GAME_SUC = "SDK_JUMP_GAME_SUC";
  static constexpr std::string_view SDK_JUMP_GAME_REWARD = "SDK_JUMP_GAME_REWARD";
  static constexpr std::string_view SDK_FOLLOW_OFFICIAL_ACCOUNT_SUC = "SDK_FOLLOW_OFFICIAL_ACCOUNT_SUC";
  static constexpr std::string_view SDK_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE_SUC = "SDK_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE_SUC";
  static constexpr std::string_view SDK_PRE_PAY = "SDK_PRE_PAY";
  static constexpr std::string_view SDK_ADD_ITEM = "SDK_ADD_ITEM";
  static constexpr std::string_view SDK_USE_CDK_SUC = "SDK_USE_CDK_SUC";
  static constexpr std::string_view GET_STORE_PRICE_SUC = "GET_STORE_PRICE_SUC";
  static constexpr std::string_view SDK_PAY_GOODS_SUC = "SDK_PAY_GOODS_SUC";  // goods id text
  static constexpr std::string_view SDK_GET_USER_CLOUD_STORAGE = "SDK_GET_USER_CLOUD_STORAGE";
  static constexpr std::string_view ADV_SHOW_SUC = "ADV_SHOW_SUC";  // the ad request's AdvUserData
  static constexpr std::string_view ADV_SHOW_FAIL = "ADV_SHOW_FAIL";  // the ad request's AdvUserData
  static constexpr std::string_view ADV_CLICK_SUC = "ADV_CLICK_SUC";  // the ad request's AdvUserData
  static constexpr std::string_view NATIVE_ADV_LOADED = "NATIVE_ADV_LOADED";  // NativeAdvLoadedData: content for one point
  static constexpr std::string_view ADV_CLOSE_NATIVE_BANNER = "ADV_CLOSE_NATIVE_BANNER";
  static constexpr std::string_view ADV_CLOSE_NATIVE = "ADV_CLOSE_NATIVE";  // the ad point name text
  static constexpr std::string_view BASE_MGR_LOADED = "BASE_MGR_LOADED";
  static constexpr std::string_view PANEL_OPEN_COMPLETE = "PANEL_OPEN_COMPLETE";
  static constexpr std::string_view UI_PANEL_CLOSED = "UI_PANEL_CLOSED";  // the closed screen
  static constexpr std::string_view ITEM_CHANGE = "ITEM_CHANGE";  // item-change record, pooled by the sender and returned after delivery
  static constexpr std::string_view ITEM_USE = "ITEM_USE";
  static constexpr std::string_view GOAL_STATE_CHANGE = "GOAL_STATE_CHANGE";  // goal-state record, pooled by the sender and returned after delivery
  static constexpr std::string_view DAILY_SWITCH_ACTIVE = "DAILY_SWITCH_ACTIVE";
  static constexpr std::string_view QUEST_STATE_CHANGE = "QUEST_STATE_CHANGE";  // quest-state record
  static constexpr std::string_view UP_STATE_CHANGE = "UP_STATE_CHANGE";
  static constexpr std::string_view PAY_SUC = "PAY_SUC";
  static constexpr std::string_view DAILY_CAN_GET_ALL_REWARD = "DAILY_CAN_GET_ALL_REWARD";
  static constexpr std::string_view GOAL_COMMIT_AMOUNT = "GOAL_COMMIT_AMOUNT";  // the committed goal's owner record, by value
  static constexpr std::string_view DAILY_QUEST_FINISHED = "DAILY_QUEST_FINISHED";  // int, the completed quest's type
  static constexpr std::string_view WAIT_PAY_GOODS_RESULT = "WAIT_PAY_GOODS_RESULT";
  static constexpr std::string_view MSG_GUIDE_FINISH = "MSG_GUIDE_FINISH";
  static constexpr std::string_view MSG_STATISTICS_BUTTON_FOCUS = "MSG_STATISTICS_BUTTON_FOCUS";
};

struct MSG : BASE_MSG {
  static constexpr std::string_view GAME_START = "GAME_START";
  static constexpr std::string_view GAME_OVER = "GAME_OVER";
  static constexpr std::string_view GAME_HIT = "GAME_HIT";
  static constexpr std::string_view LEVEL_CHANGE = "LEVEL_CHANGE";
  static constexpr std::string_view DRAW_START = "DRAW_START";
  static constexpr std::string_view DRAW_STOP = "DRAW_STOP";
  static constexpr std::string_view UPDATE_ONLINE_TIME = "UPDATE_ONLINE_TIME";  // float
  static constexpr std::string_view ADD_SKILL = "ADD_SKILL";
  static constexpr std::string_view ADD_ARROW_ITEM = "ADD_ARROW_ITEM";  // the entity the screen-edge arrow points at
  static constexpr std::string_view ADD_ARROW_FIXED = "ADD_ARROW_FIXED";  // Vector2, a fixed map point
  static constexpr std::string_view ROLE_LEVEL_UP = "ROLE_LEVEL_UP";
  static constexpr std::string_view ROLE_REVIEVE = "ROLE_REVIEVE";
  static constexpr std::string_view SHOP_BUY_SUC = "SHOP_BUY_SUC";
  static constexpr std::string_view CLOSE_LVUP_PANEL = "CLOSE_LVUP_PANEL";
  static constexpr std::string_view WATER_CHANGED = "WATER_CHANGED";
  static constexpr std::string_view GAME_TIP = "GAME_TIP";  // the tip text
  static constexpr std::string_view GAME_FINISH = "GAME_FINISH";
  static constexpr std::string_view GAME_ADD_CUSTOM_TOWER = "GAME_ADD_CUSTOM_TOWER";
  static constexpr std::string_view PLANE_EXIT = "PLANE_EXIT";
  static constexpr std::string_view HIDE_GAME_UI = "HIDE_GAME_UI";  // bool, true = hide the battle interface, false = show it again
  static constexpr std::string_view FLY_EXP_TO_UI = "FLY_EXP_TO_UI";  // Vector3, world position of the role that gained experience
  static constexpr std::string_view SHOW_O2_BAR = "SHOW_O2_BAR";  // bool, true = shown
  static constexpr std::string_view GAME_ITEM_CHANGE = "GAME_ITEM_CHANGE";
  static constexpr std::string_view SHOW_UI_MASK = "SHOW_UI_MASK";  // float
  static constexpr std::string_view SHOW_BOSS_HP = "SHOW_BOSS_HP";  // bool, true = shown
  static constexpr std::string_view UPDATE_BOSS_HP = "UPDATE_BOSS_HP";  // float, the boss's remaining health fraction
  static constexpr std::string_view PAY_GOODS_SUCCESS = "PAY_GOODS_SUCCESS";  // goods id text
  static constexpr std::string_view GAME_WAVE_START = "GAME_WAVE_START";
  static constexpr std::string_view TOWER_SELECT = "TOWER_SELECT";
  static constexpr std::string_view ARROW_WARNING = "ARROW_WARNING";
};
