// The state machine of every world entity (named states with enter, execute and leave) and, in a
// separate part of the same object, of the story player (numbered steps). A switch happens either
// inside the request (immediate machines) or at the start of the next update (deferred ones).
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

class StateFun {
 public:
  using Enter = std::function<void(const std::any&)>;
  using Execute = std::function<void(float)>;
  using Leave = std::function<void()>;

  static const Leave EmptyFunc;
  static const Execute EmptyFunc2;
  static const Enter EmptyFunc3;

  // Missing callbacks become the shared do-nothing ones, so no slot is ever empty.
  explicit StateFun(Enter enter = nullptr, Execute execute = nullptr, Leave leave = nullptr);

  Enter enter;
  Execute execute;
  Leave leave;
};

class StoryStateFun {
 public:
  using Callback = std::function<void()>;
  using Execute = std::function<void(float)>;

  static const Callback EmptyFunc;
  static const Execute EmptyFunc2;
  static const Callback EmptyFunc3;

  explicit StoryStateFun(Callback enter = nullptr, Execute execute = nullptr, Callback leave = nullptr);

  // May be empty when set through registerStoryState; callers test before calling.
  Callback enter;
  Execute execute;
  Callback leave;
};

class SimpleFSM {
 public:
  static constexpr const char* ST_NONE = "None";
  static const std::shared_ptr<StateFun> EmptyState;

  explicit SimpleFSM(bool bSwitchStateImm);

  // Replaces a state of the same name (with a warning).
  void registerState(const std::string& stateName, StateFun::Enter enter = nullptr,
                     StateFun::Execute execute = nullptr, StateFun::Leave leave = nullptr);
  void removeState(const std::string& stateName);
  // Refused (with a warning) while a leave runs or for an unknown name; a later request before
  // the switch replaces an earlier one.
  void setNextState(const std::string& stateName, std::any stateData = {});
  void updateState(float dt);
  const std::string& getState() const { return _currentStateName; }
  // Empty until the first switch.
  const std::string& getLastState() const { return _lastStateName; }
  // Drops the states; later updates do nothing.
  void dispose();
  bool isDisposed() const { return _disposed; }

  // Ignored when all three are null; otherwise the step's callbacks become exactly these.
  void registerStoryState(int state, StoryStateFun::Callback enter = nullptr, StoryStateFun::Execute execute = nullptr,
                          StoryStateFun::Callback leave = nullptr);
  void setNextStoryState(int state) { nextStoryState = state; }
  int getStoryState() const { return curStoryState; }
  int getNextStoryState() const { return nextStoryState; }
  void updateStoryState(float dt);

 private:
  void switchState();
  std::shared_ptr<StateFun> find(const std::string& name) const;

  std::unordered_map<std::string, std::shared_ptr<StateFun>> _states;
  // The current state's callbacks as the map holds them now (null when it has none), so that an
  // update looks up no name.
  std::shared_ptr<StateFun> _current;
  std::string _nextStateName = ST_NONE;
  std::string _currentStateName = ST_NONE;
  std::string _lastStateName;
  bool _isSwitchingState = false;
  std::any _stateData;
  bool _bSwitchStateImm;
  bool _disposed = false;

  int curStoryState = -1;
  int nextStoryState = -1;
  std::map<int, std::shared_ptr<StoryStateFun>> storyStateMap;
};
