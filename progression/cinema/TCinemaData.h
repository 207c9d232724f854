// A loaded story: its steps, each a list of timed commands ("clips") with the command's record.
// The records are what the story table's rows turn into (mgrCinema::loadCinemaData) and what the
// story player starts.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/ItemTables.h"
#include "platform/codec/Json.h"
#include "platform/core/Math.h"

// The generic story row: every story table (name + "_db") has these columns.
using story_data = db_d::story3_db;

// Resource kinds of the load, unload and tween commands.
class CinemaLoadResT {
 public:
  static constexpr int ACTOR = 1;  // an animated world object instantiated from an asset
  static constexpr int COMP = 2;   // a UI object created from a UI package
};

// Base of the command records; the clip's cmd says which one it is.
struct T_CINEMA_CMD {
  virtual ~T_CINEMA_CMD() = default;
};

struct T_CINEMA_CMD_TALK : T_CINEMA_CMD {
  std::string name;  // "null": no speaker shown
  std::string icon;
  std::string content;
  int speed = 0;  // characters per second
  platform::Vector3 iconPos;
  bool overturn = false;
};

struct T_CINEMA_CMD_END_TALK : T_CINEMA_CMD {};

struct T_CINEMA_CMD_LOAD_RES : T_CINEMA_CMD {
  std::string resId;
  int resType = 0;
  std::string resUrl;
  platform::Vector3 startPos;
  int scale = 1;
  bool bFaceRight = false;
  std::string action;  // empty: none
  bool isLoop = false;
};

struct T_CINEMA_CMD_UNLOAD_RES : T_CINEMA_CMD {
  std::string resId;  // "all": every resource of the kind
  int resType = 0;
};

// The tween commands share their head: which resource, and over how long.
struct T_CINEMA_CMD_RES_TWEEN : T_CINEMA_CMD {
  std::string resId;
  int resType = 0;
  float duration = 0;
};

struct T_CINEMA_CMD_MOVE_RES : T_CINEMA_CMD_RES_TWEEN {
  platform::Vector2 targetPos;
};

struct T_CINEMA_CMD_SCALE_RES : T_CINEMA_CMD_RES_TWEEN {
  float targetScale = 1;
};

struct T_CINEMA_CMD_ROTATE_RES : T_CINEMA_CMD_RES_TWEEN {
  float targetRotation = 0;  // degrees
};

struct T_CINEMA_CMD_COLOR_RES : T_CINEMA_CMD_RES_TWEEN {
  platform::Color targetColor;
};

struct T_CINEMA_CMD_ALPHA_RES : T_CINEMA_CMD_RES_TWEEN {
  float alpha = 1;
};

struct T_CINEMA_CMD_ORDER_COMP : T_CINEMA_CMD {
  std::string compId;
  int order = 0;
};

struct T_CINEMA_CMD_SET_NEXT_STEP : T_CINEMA_CMD {
  int step = 0;
};

struct T_CINEMA_CMD_CHANGE_BG : T_CINEMA_CMD {
  std::string bgUrl;  // "null": no background
};

struct T_CINEMA_CMD_SKIP_WAIT_CLICK : T_CINEMA_CMD {
  std::string cmd;  // not filled
};

// No story row produces the two records below; the player handles them all the same.
struct T_CINEMA_CMD_SEND_MSG : T_CINEMA_CMD {
  std::string cmd;
  platform::Json cmdData;
};

struct T_CINEMA_CMD_WAIT_DIALOG_CLOSE : T_CINEMA_CMD {
  std::string viewName;
};

struct TCinemaClip {
  std::string cmd;
  float beginTime = 0;
  std::shared_ptr<T_CINEMA_CMD> clipData;
};

struct TCinemaData {
  std::string cinemaId;
  // Step number -> its clips in table order.
  std::map<int, std::vector<TCinemaClip>> steps;
};

// A clip record of the same vocabulary that nothing fills or reads.
struct TCinemaClipData {
  std::string cmd;
  int step = 0;
  float time = 0;
  std::string addressor_id;
  platform::Vector2 addressor_offset;
  std::string talk_content;
  int talk_speed = 0;
  bool overturn = false;
  std::string res_icon;
  std::string res_role_id;
};
