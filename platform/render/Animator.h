// A state animator as data: named states with a length, whole-number parameters, triggers and a
// speed. Nothing moves headless; the current state and its normalised time advance with scaled
// time, so code that waits for a state to end works. There is no transition graph: the game sets
// parameters for the backend's drawing and plays states by name.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform::render {

class Animator : public Component {
 public:
  Animator() = default;

  // 0 for a parameter never set.
  int getInteger(const std::string& name) const;
  void setInteger(const std::string& name, int value);
  // Set until reset (the game's states consume them on the drawing side).
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool isTriggerSet(const std::string& name) const;

  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }

  // Starts the state at a normalised time (0 = its start, 1 = its end); an unknown state is
  // logged and changes nothing. A negative time keeps the current time when the state is the
  // current one, else starts at 0.
  void play(const std::string& state, float normalizedTime = -1);
  bool hasState(const std::string& state) const;
  const std::string& currentState() const { return current_; }
  // Runs past 1 for looping states (whole loops counted), stops at 1 otherwise.
  float normalizedTime() const { return normalizedTime_; }

  void update(float dt) override;
  // "states": [{"name", "length" (s, default 1), "loop" (default true)}], "defaultState" (else
  // the first), "speed", "parameters": {"name": value}.
  void setFields(const nlohmann::ordered_json& fields) override;

 private:
  struct State {
    std::string name;
    float length = 1;
    bool loop = true;
  };
  struct Param {
    std::string name;
    int value = 0;
    bool trigger = false;
  };
  const State* findState(const std::string& name) const;
  Param* findParam(const std::string& name);
  const Param* findParam(const std::string& name) const;

  std::vector<State> states_;
  std::vector<Param> params_;
  std::string current_;
  float normalizedTime_ = 0;
  float speed_ = 1;
};

}  // namespace platform::render
