/*
 * Runs two independent machines in one object: named states that receive data on entry, and
 * numbered story steps. Requests only record the target; switchState and updateStoryState perform
 * the change, calling leave on the old entry before enter on the new one. Callbacks may change the
 * machine they run in, so entries are held by shared_ptr during calls and the state is read again
 * afterwards.
 */
#include "framework/core/SimpleFSM.h"

#include "platform/core/Log.h"

namespace {
constexpr const char* kOverride = "警告] FSMObject.registerState state override!";
}

// These must stay above EmptyState: statics in one source file are initialised in order, and its
// constructor copies them.
const StateFun::Leave StateFun::EmptyFunc = [] {};
const StateFun::Execute StateFun::EmptyFunc2 = [](float) {};
const StateFun::Enter StateFun::EmptyFunc3 = [](const std::any&) {};

StateFun::StateFun(Enter e, Execute x, Leave l)
    : enter(e ? std::move(e) : EmptyFunc3), execute(x ? std::move(x) : EmptyFunc2), leave(l ? std::move(l) : EmptyFunc) {}

const StoryStateFun::Callback StoryStateFun::EmptyFunc = [] {};
const StoryStateFun::Execute StoryStateFun::EmptyFunc2 = [](float) {};
const StoryStateFun::Callback StoryStateFun::EmptyFunc3 = [] {};

StoryStateFun::StoryStateFun(Callback e, Execute x, Callback l)
    : enter(e ? std::move(e) : EmptyFunc), execute(x ? std::move(x) : EmptyFunc2), leave(l ? std::move(l) : EmptyFunc3) {}

const std::shared_ptr<StateFun> SimpleFSM::EmptyState = std::make_shared<StateFun>();

SimpleFSM::SimpleFSM(bool bSwitchStateImm) : _current(EmptyState), _bSwitchStateImm(bSwitchStateImm) {
  // None is a registered state like the others, so a machine can be sent back to it by name.
  _states[ST_NONE] = EmptyState;
}

void SimpleFSM::registerState(const std::string& stateName, StateFun::Enter enter, StateFun::Execute execute,
                              StateFun::Leave leave) {
  if (_states.erase(stateName)) platform::log::warning(kOverride + stateName);
  auto& slot = _states[stateName];
  slot = std::make_shared<StateFun>(std::move(enter), std::move(execute), std::move(leave));
  // Replacing the running state swaps its callbacks at once, without calling the old leave or the
  // new enter.
  if (stateName == _currentStateName) _current = slot;
}

void SimpleFSM::removeState(const std::string& stateName) {
  _states.erase(stateName);
  // The name stays current, but updates execute nothing and the next switch has no leave to call.
  if (stateName == _currentStateName) _current = nullptr;
}

std::shared_ptr<StateFun> SimpleFSM::find(const std::string& name) const {
  auto it = _states.find(name);
  return it == _states.end() ? nullptr : it->second;
}

void SimpleFSM::setNextState(const std::string& stateName, std::any stateData) {
  // Set only while leave runs, so enter and execute may request a switch.
  if (_isSwitchingState) {
    platform::log::warning("FSM.setNextState[" + _nextStateName + " is busy.");
    return;
  }
  if (!_states.count(stateName)) {
    platform::log::warning("FSM.setNextState[" + stateName + " is not exist.");
    return;
  }
  // Naming the current state cancels a pending deferred switch and does not enter the state again.
  _nextStateName = stateName;
  _stateData = std::move(stateData);
  if (_bSwitchStateImm) switchState();
}

void SimpleFSM::switchState() {
  if (_nextStateName == _currentStateName) return;
  // Hold the callbacks: a callback may re-register or remove its own state.
  if (auto current = find(_currentStateName)) {
    _isSwitchingState = true;
    current->leave();
    _isSwitchingState = false;
  }
  // The leave callback may have disposed the machine, in which case nothing is entered.
  if (_disposed) return;
  // Taken out before enter runs, because enter may request another state and store new data in the
  // same field.
  std::any data = std::move(_stateData);
  _stateData.reset();
  _lastStateName = _currentStateName;
  // Names change between the two callbacks: going from idle to run, leave still reads idle from
  // getState, while enter reads run, with idle as last state.
  _currentStateName = _nextStateName;
  _current = find(_currentStateName);
  if (auto next = _current) next->enter(data);
}

void SimpleFSM::updateState(float dt) {
  if (_disposed) return;
  switchState();
  // If enter on a deferred machine asked for yet another state, execute is skipped and the next
  // update switches first.
  if (_disposed || _nextStateName != _currentStateName) return;
  // The local copy keeps the callbacks alive if execute removes or re-registers its own state.
  if (auto current = _current) current->execute(dt);
}

void SimpleFSM::dispose() {
  _disposed = true;
  _states.clear();
  _current = nullptr;
}

void SimpleFSM::registerStoryState(int state, StoryStateFun::Callback enter, StoryStateFun::Execute execute,
                                   StoryStateFun::Callback leave) {
  if (!enter && !execute && !leave) return;
  auto& entry = storyStateMap[state];
  if (!entry) entry = std::make_shared<StoryStateFun>();
  // Unlike the constructor, these assignments keep null callbacks null, so updateStoryState tests
  // each one before calling.
  entry->enter = std::move(enter);
  entry->execute = std::move(execute);
  entry->leave = std::move(leave);
}

void SimpleFSM::updateStoryState(float dt) {
  auto lookup = [this](int step) -> std::shared_ptr<StoryStateFun> {
    auto it = storyStateMap.find(step);
    return it == storyStateMap.end() ? nullptr : it->second;
  };
  auto current = lookup(curStoryState);
  if (nextStoryState != curStoryState) {
    // The target is fixed before leave runs, so a step requested inside leave or enter waits for
    // the next update. Going from 1 to 2 runs leave of 1, then enter and execute of 2 in one
    // update, and getStoryState already reads 2 during that leave.
    auto next = lookup(nextStoryState);
    curStoryState = nextStoryState;
    if (current && current->leave) current->leave();
    if (next && next->enter) next->enter();
    // A step without an entry leaves this null; the number still changes, but nothing executes.
    current = next;
  }
  if (current && current->execute) current->execute(dt);
}
