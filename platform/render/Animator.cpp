/*
 * Tracks which named state is playing and how far it has got, as a fraction of the state's length.
 * `setFields` fills the states and picks the starting one, `play` switches between them, and
 * `update` advances the time. The current state is held by name and looked up on each update, so
 * replacing the state list leaves no stale pointer. Integers and triggers share one parameter
 * list, whose entries are created when first set.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

namespace platform::render {

// A linear search in which the first of several equal names wins. The pointer goes into `states_`
// and is good until that list is changed.
const Animator::State* Animator::findState(const std::string& name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

Animator::Param* Animator::findParam(const std::string& name) {
  for (auto& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Param* Animator::findParam(const std::string& name) const {
  return const_cast<Animator*>(this)->findParam(name);
}

int Animator::getInteger(const std::string& name) const {
  const Param* p = findParam(name);
  return p ? p->value : 0;
}

void Animator::setInteger(const std::string& name, int value) {
  if (Param* p = findParam(name))
    p->value = value;
  else
    params_.push_back({name, value, false});
}

// An existing entry keeps its integer value, as one name can carry both a number and a trigger.
void Animator::setTrigger(const std::string& name) {
  if (Param* p = findParam(name))
    p->trigger = true;
  else
    params_.push_back({name, 0, true});
}

void Animator::resetTrigger(const std::string& name) {
  if (Param* p = findParam(name)) p->trigger = false;
}

bool Animator::isTriggerSet(const std::string& name) const {
  const Param* p = findParam(name);
  return p && p->trigger;
}

bool Animator::hasState(const std::string& state) const { return findState(state) != nullptr; }

void Animator::play(const std::string& state, float normalizedTime) {
  if (!findState(state)) {
    log::warningf("Animator on '{}': no state '{}' to play", gameObject() ? gameObject()->name() : "?", state);
    return;
  }
  // With the default of -1, replaying the current state lets it run on, while switching to another
  // starts that one at 0.
  if (normalizedTime >= 0)
    normalizedTime_ = normalizedTime;
  else if (state != current_)
    normalizedTime_ = 0;
  current_ = state;
}

void Animator::update(float dt) {
  const State* s = findState(current_);
  if (!s || s->length <= 0) return;
  // Dividing by the length turns seconds into a fraction: 0.5 s at speed 1 in a 2 s state adds
  // 0.25. The check above keeps a zero length out of the division.
  normalizedTime_ += dt * speed_ / s->length;
  if (!s->loop && normalizedTime_ > 1) normalizedTime_ = 1;
}

void Animator::setFields(const nlohmann::ordered_json& f) {
  if (const auto* list = fields::member(f, "states"); list && list->is_array()) {
    states_.clear();
    for (const auto& st : *list) {
      State s;
      // An entry without a name could not be played, so it is skipped; a missing length or loop
      // keeps the default.
      if (!fields::read(st, "name", s.name)) continue;
      fields::read(st, "length", s.length);
      fields::read(st, "loop", s.loop);
      states_.push_back(std::move(s));
    }
  }
  fields::read(f, "speed", speed_);
  // Parameters are merged into the existing ones, unlike the states, which are replaced. Values
  // that aren't whole numbers are skipped.
  if (const auto* params = fields::member(f, "parameters"); params && params->is_object())
    for (const auto& [name, v] : params->items())
      if (v.is_number_integer()) setInteger(name, v.get<int>());
  std::string def;
  // The first state stands in when no default is given. A given name that is unknown has no such
  // fallback and leaves the current state and time as they were.
  if (!fields::read(f, "defaultState", def) && !states_.empty()) def = states_.front().name;
  if (findState(def)) {
    current_ = def;
    normalizedTime_ = 0;
  }
}

}  // namespace platform::render
