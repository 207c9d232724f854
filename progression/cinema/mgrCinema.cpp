/*
 * Turns the rows of a story table into steps of timed command records and owns the state machine
 * that the story player runs on. loadCinemaData finds the table, picks a reader for each row by
 * its command name and collects the records by step. The readers throw on malformed numbers, which
 * rejects the whole story rather than playing part of it. The state calls are passed on to the
 * machine, which exists only after start; before that they do nothing or answer -1.
 */
#include "progression/cinema/mgrCinema.h"

#include <map>

#include "framework/data/db.h"
#include "platform/codec/Number.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrCinema", [] { mgrCinema::resetForTests(); });

constexpr const char* kAbsent = "null";

// "null" and an empty cell both mean the argument is not given.
bool absent(const std::string& arg) { return arg.empty() || arg == kAbsent; }

// Keeps empty parts, so positions stay fixed: "a;;5" gives "a", "" and "5". There is at least one
// part even for empty text, which lets _parsePos read the first one unchecked.
std::vector<std::string> splitSemicolons(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(';', start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The label names the argument in the message; loadCinemaData adds the table and row when it logs
// the exception.
int intOf(const std::string& text, const char* what) {
  if (auto v = platform::codec::parseInt(text)) return *v;
  throw CinemaDataError(std::string(what) + " is not a whole number: '" + text + "'");
}

float floatOf(const std::string& text, const char* what) {
  if (auto v = platform::codec::parseFloat(text)) return *v;
  throw CinemaDataError(std::string(what) + " is not a number: '" + text + "'");
}

using Record = std::shared_ptr<T_CINEMA_CMD>;

Record readTalk(const story_data& r) {
  auto c = std::make_shared<T_CINEMA_CMD_TALK>();
  c->name = r.arg1;
  c->icon = r.arg2;
  c->content = r.arg3;
  // Only an empty cell takes the default speed; other text has to be a whole number.
  c->speed = r.arg4.empty() ? mgrCinema::defaultSpeed : intOf(r.arg4, "talk speed");
  c->iconPos = mgrCinema::_parsePos(r.arg5);
  // Only the exact text "null" keeps the icon unmirrored; an empty cell mirrors it.
  c->overturn = r.arg6 != kAbsent;
  return c;
}

Record readLoadRes(const story_data& r) {
  // No record means that the row adds no clip, though its step still comes into being.
  if (absent(r.arg1) || absent(r.arg2) || absent(r.arg3)) return nullptr;
  auto c = std::make_shared<T_CINEMA_CMD_LOAD_RES>();
  c->resId = r.arg1;
  c->resType = intOf(r.arg2, "resource kind");
  c->resUrl = r.arg3;
  c->startPos = mgrCinema::_parsePos(r.arg4);
  c->scale = absent(r.arg5) ? 1 : intOf(r.arg5, "scale");
  // A flag by presence: whatever text stands here, even "0", turns it on, and only an empty cell
  // or "null" leaves it off. The loop flag below works the same way.
  c->bFaceRight = !absent(r.arg6);
  c->action = absent(r.arg7) ? std::string() : r.arg7;
  c->isLoop = !absent(r.arg8);
  return c;
}

Record readUnloadRes(const story_data& r) {
  if (absent(r.arg1) || absent(r.arg2)) return nullptr;
  auto c = std::make_shared<T_CINEMA_CMD_UNLOAD_RES>();
  c->resId = r.arg1;
  c->resType = intOf(r.arg2, "resource kind");
  return c;
}

// The tween commands: resource id and kind required, then the duration and the target value.
template <class T, class SetTarget>
Record readTween(const story_data& r, SetTarget setTarget) {
  if (absent(r.arg1) || absent(r.arg2)) return nullptr;
  auto c = std::make_shared<T>();
  c->resId = r.arg1;
  c->resType = intOf(r.arg2, "resource kind");
  c->duration = floatOf(r.arg3, "duration");
  setTarget(*c, r.arg4);
  return c;
}

// Built on first use, which avoids depending on the order in which static objects of different
// sources are initialised. The names here must match those that the player's startClip compares.
const std::map<std::string, mgrCinema::Reader>& readers() {
  static const std::map<std::string, mgrCinema::Reader> table = {
      {"talk", readTalk},
      {"endTalk", [](const story_data&) -> Record { return std::make_shared<T_CINEMA_CMD_END_TALK>(); }},
      {"loadRes", readLoadRes},
      {"unloadRes", readUnloadRes},
      {"moveRes",
       [](const story_data& r) {
         return readTween<T_CINEMA_CMD_MOVE_RES>(
             r, [](T_CINEMA_CMD_MOVE_RES& c, const std::string& a) { c.targetPos = mgrCinema::_parsePos(a); });
       }},
      {"scaleRes",
       [](const story_data& r) {
         return readTween<T_CINEMA_CMD_SCALE_RES>(
             r, [](T_CINEMA_CMD_SCALE_RES& c, const std::string& a) { c.targetScale = floatOf(a, "scale"); });
       }},
      {"rotateRes",
       [](const story_data& r) {
         return readTween<T_CINEMA_CMD_ROTATE_RES>(
             r, [](T_CINEMA_CMD_ROTATE_RES& c, const std::string& a) { c.targetRotation = floatOf(a, "rotation"); });
       }},
      {"colorRes",
       [](const story_data& r) {
         return readTween<T_CINEMA_CMD_COLOR_RES>(
             r, [](T_CINEMA_CMD_COLOR_RES& c, const std::string& a) { c.targetColor = mgrCinema::_parseColor(a); });
       }},
      {"alphaRes",
       [](const story_data& r) {
         return readTween<T_CINEMA_CMD_ALPHA_RES>(
             r, [](T_CINEMA_CMD_ALPHA_RES& c, const std::string& a) { c.alpha = floatOf(a, "alpha"); });
       }},
      {"orderComp",
       [](const story_data& r) -> Record {
         auto c = std::make_shared<T_CINEMA_CMD_ORDER_COMP>();
         c->compId = r.arg1;
         c->order = intOf(r.arg2, "order");
         return c;
       }},
      {"nextStep",
       [](const story_data& r) -> Record {
         auto c = std::make_shared<T_CINEMA_CMD_SET_NEXT_STEP>();
         c->step = intOf(r.arg1, "step");
         return c;
       }},
      {"changeBg",
       [](const story_data& r) -> Record {
         auto c = std::make_shared<T_CINEMA_CMD_CHANGE_BG>();
         c->bgUrl = r.arg1;
         return c;
       }},
      {"skipWaitClick", [](const story_data&) -> Record { return std::make_shared<T_CINEMA_CMD_SKIP_WAIT_CLICK>(); }},
      // Makes sure its step exists, and nothing more.
      {"skipAll", [](const story_data&) -> Record { return nullptr; }},
  };
  return table;
}
}  // namespace

// The pointer leads into a table that is never changed, so it stays valid; null means that the
// command is unknown.
const mgrCinema::Reader* mgrCinema::findReader(const std::string& cmd) {
  auto it = readers().find(cmd);
  return it == readers().end() ? nullptr : &it->second;
}

void mgrCinema::awake() { Inst = platform::Ptr<mgrCinema>::from(this); }

void mgrCinema::start() {
  // Story states switch at the next update, never inside setNextStoryState.
  _fsmObject = std::make_shared<SimpleFSM>(false);
}

void mgrCinema::update(float dt) {
  // The flag holds back only the frame's own updates. The player calls advance directly when it
  // switches states at once.
  if (beginUpdate) advance(dt);
}

void mgrCinema::advance(float dt) {
  if (_fsmObject) _fsmObject->updateStoryState(dt);
}

void mgrCinema::registerState(int state, StoryStateFun::Callback enter, StoryStateFun::Execute execute,
                              StoryStateFun::Callback leave) {
  if (_fsmObject) _fsmObject->registerStoryState(state, std::move(enter), std::move(execute), std::move(leave));
}

void mgrCinema::setNextStoryState(int state) {
  if (_fsmObject) _fsmObject->setNextStoryState(state);
}

int mgrCinema::getNextStoryStep() const { return _fsmObject ? _fsmObject->getNextStoryState() : -1; }

int mgrCinema::getStoryState() const { return _fsmObject ? _fsmObject->getStoryState() : -1; }

bool mgrCinema::loadCinemaData(const std::string& name, const LoadedCallback& callback) {
  // The story name plus the suffix is the table's name; a missing table is reported by the return
  // value alone.
  auto* table = db::allDbs ? db::allDbs->findKeyedTable<db_d::story3_db>(name + kTableSuffix) : nullptr;
  if (!table) return false;
  // Collected aside and moved into place at the end, so a failed load leaves the previous story
  // whole.
  std::map<int, std::vector<TCinemaClip>> steps;
  // Declared outside the try block so that the error message can name the row that failed.
  std::string rowId;
  try {
    for (const auto& [id, stored] : *table) {
      rowId = id;
      const story_data& row = *stored;
      const Reader* reader = findReader(row.cmd);
      if (!reader) {
        platform::log::warning(std::string(kNoReader) + kReaderPrefix + row.cmd);
        continue;
      }
      auto record = (*reader)(row);
      // Creates the step even if the row gives no record. A step holding just a "skipAll" row thus
      // exists with no clips, and the player passes through it instead of taking it for the end of
      // the story.
      auto& clips = steps[row.step];
      if (record) clips.push_back({row.cmd, floatOf(row.time, "time"), record});
    }
  } catch (const std::exception& e) {
    platform::log::error("mgrCinema.loadCinemaData " + name + kTableSuffix + " [" + rowId + "]: " + e.what());
    return false;
  }
  // The same object is filled again for each story, so whoever still holds it from an earlier load
  // sees the new steps.
  cinemaData->cinemaId = name;
  cinemaData->steps = std::move(steps);
  // Runs before this method returns, and the player may already be playing its first step inside
  // it.
  if (callback) callback(cinemaData);
  return true;
}

// Reads "anchor;x;y": the anchor's place in its table plus an optional offset. With an anchor at
// (100, 200), "key;10;-5" gives (110, 195) and "key" alone gives (100, 200). Absent text gives (0,
// 0), and with more than three parts the offsets are ignored.
platform::Vector2 mgrCinema::_parsePos(const std::string& text) {
  if (absent(text)) return {};
  auto parts = splitSemicolons(text);
  platform::Vector2 offset;
  if (parts.size() == 2 || parts.size() == 3) {
    if (!absent(parts[1])) offset.x = floatOf(parts[1], "x offset");
    if (parts.size() == 3 && !absent(parts[2])) offset.y = floatOf(parts[2], "y offset");
  }
  // A key the table lacks is logged by the accessor and adds nothing.
  if (auto anchor = db::get_cinema_anchor_db(parts[0])) offset += {anchor->x, anchor->y};
  return offset;
}

// Channels are written from 0 to 255 and divided down: "255;51;0" becomes (1, 0.2, 0) with alpha
// 1. They are not clamped, and absent text means white.
platform::Color mgrCinema::_parseColor(const std::string& text) {
  if (absent(text)) return platform::Color::white();
  auto parts = splitSemicolons(text);
  if (parts.size() != 3) throw CinemaDataError("a colour is three numbers r;g;b, got '" + text + "'");
  return {floatOf(parts[0], "red") / 255, floatOf(parts[1], "green") / 255, floatOf(parts[2], "blue") / 255, 1};
}

void mgrCinema::resetForTests() {
  Inst.reset();
  beginUpdate = false;
}
