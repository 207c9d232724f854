// Story cinema driver: turns a story table (name + "_db", rows of story_data) into a timeline of
// steps and clips, and holds the story state machine that the story player registers its states
// on. The machine advances every frame while the player has switched the update on, and at once
// when the player calls advance() to switch states immediately.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/core/SimpleFSM.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "progression/cinema/TCinemaData.h"

// A story row that cannot be read (a number that does not parse); it stops the load.
class CinemaDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class mgrCinema : public platform::Component {
 public:
  static constexpr const char* kNoReader = "未找到函数；";
  static constexpr const char* kReaderPrefix = "_loadCmdData_";
  static constexpr const char* kTableSuffix = "_db";

  static inline platform::Ptr<mgrCinema> Inst;
  static inline bool beginUpdate = false;
  static constexpr int defaultSpeed = 200;  // typing speed of a talk row that gives none

  void awake() override;
  void start() override;
  void update(float dt) override;

  static void changeUpdateState(bool on) { beginUpdate = on; }

  using LoadedCallback = std::function<void(const std::shared_ptr<TCinemaData>&)>;
  // Reads the table name + "_db" into cinemaData and calls back at once. Without such a table,
  // or on a row that cannot be read (logged), it returns false and does not call back.
  bool loadCinemaData(const std::string& name, const LoadedCallback& callback);

  // Ignored when all three are missing.
  void registerState(int state, StoryStateFun::Callback enter, StoryStateFun::Execute execute,
                     StoryStateFun::Callback leave);
  // The machine switches to it at its next update.
  void setNextStoryState(int state);
  int getNextStoryStep() const;
  int getStoryState() const;
  // One update of the story machine: the pending switch, then the execute of the state.
  void advance(float dt);

  // Made when the component starts; kept between stories.
  std::shared_ptr<SimpleFSM> fsm() const { return _fsmObject; }

  // The one story object, reused by every load.
  std::shared_ptr<TCinemaData> cinemaData = std::make_shared<TCinemaData>();

  // "key[;dx[;dy]]": the cinema_anchor_db point plus the offsets; absent text gives (0, 0).
  static platform::Vector2 _parsePos(const std::string& text);
  // "r;g;b" of 0..255; absent text gives white.
  static platform::Color _parseColor(const std::string& text);
  // The reader of a row command: the command's record, or none when its required arguments are
  // absent. Throws CinemaDataError on a number that does not parse. Null for a command without one.
  using Reader = std::function<std::shared_ptr<T_CINEMA_CMD>(const story_data& row)>;
  static const Reader* findReader(const std::string& cmd);

  static void resetForTests();

 private:
  std::shared_ptr<SimpleFSM> _fsmObject;
};
