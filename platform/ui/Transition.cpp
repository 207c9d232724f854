/*
 * Plays a component's tracks against one clock. play resets the per-track state and enters the
 * transition in a static playing list; updateAll advances the listed ones, and update turns
 * elapsed time into a position in the current run, which applyAt writes to the target objects. The
 * state marks which tracks have captured their start value and which are finished, and is cleared
 * for each run. Finishing, stopping or destroying a transition takes it off the list.
 */
#include "platform/ui/Transition.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/DescReader.h"
#include "platform/ui/GComponent.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

namespace {
std::vector<Transition*>& playingList() {
  static std::vector<Transition*> list;
  return list;
}

// A number, true/false (1/0), or [x] / [x, y]; (0, 0) with a line for anything else.
Vector2 readValue(const DescReader& r, const char* key) {
  // The key must exist: the const operator[] of nlohmann::json is undefined for a missing one,
  // hence the has() checks in fromJson.
  const json& v = r.json()[key];
  if (v.is_boolean()) return {v.get<bool>() ? 1.0f : 0.0f, 0};
  if (v.is_number()) return {r.numberValue(v, key, 0), 0};
  if (v.is_array() && v.size() == 1) return {r.numberValue(v[0], key, 0), 0};
  return r.pairValue(v, key, {});
}

Vector2 currentValue(GObject* o, TransitionAction a) {
  switch (a) {
    case TransitionAction::XY: return o->xy();
    case TransitionAction::Size: return o->size();
    case TransitionAction::Scale: return {o->scaleX(), o->scaleY()};
    case TransitionAction::Alpha: return {o->alpha(), 0};
    case TransitionAction::Rotation: return {o->rotation(), 0};
    case TransitionAction::Visible: return {o->visible() ? 1.0f : 0.0f, 0};
    case TransitionAction::Controller: return {};
  }
  return {};
}

void setValue(GObject* o, TransitionAction a, Vector2 v) {
  switch (a) {
    case TransitionAction::XY: o->setXY(v.x, v.y); break;
    case TransitionAction::Size: o->setSize(v.x, v.y); break;
    case TransitionAction::Scale: o->setScale(v.x, v.y); break;
    case TransitionAction::Alpha: o->setAlpha(v.x); break;
    case TransitionAction::Rotation: o->setRotation(v.x); break;
    // Anything but 0 shows the object, so a track fading from 1 to 0 over a duration hides it only
    // when it reaches its end.
    case TransitionAction::Visible: o->setVisible(v.x != 0); break;
    case TransitionAction::Controller: break;
  }
}
}  // namespace

Transition::Transition(GComponent* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

Transition::~Transition() { std::erase(playingList(), this); }

void Transition::addItem(TransitionItem item) {
  items_.push_back(std::move(item));
  // state_ runs parallel to items_ by index; applyAt relies on equal sizes.
  state_.resize(items_.size());
}

float Transition::totalDuration() const {
  float d = 0;
  // The latest end counts, not the sum: tracks at 0 for 0.5 and at 0.3 for 0.4 give 0.7.
  for (auto& i : items_) d = std::max(d, i.time + i.duration);
  return d;
}

void Transition::play(std::function<void()> onComplete, int times, float delay) {
  // A restart is already listed; a second entry would advance it twice per frame.
  if (!playing_) playingList().push_back(this);
  playing_ = true;
  onComplete_ = std::move(onComplete);
  times_ = times == 0 ? 1 : times;
  run_ = 0;
  delay_ = std::max(0.0f, delay);
  elapsed_ = 0;
  for (auto& s : state_) s = {};
  // Puts the tracks that start at 0 in place now instead of on the next update.
  if (delay_ <= 0) applyAt(0, false);
}

void Transition::stop(bool setToComplete, bool processCallback) {
  if (!playing_) return;
  playing_ = false;
  std::erase(playingList(), this);
  if (setToComplete) applyAt(totalDuration(), true);
  // Moved out first, so the callback can call play() and install a new completion.
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (processCallback && cb) cb();
}

GObject* Transition::resolve(const TransitionItem& item) const {
  if (!owner_ || owner_->isDisposed()) return nullptr;
  if (item.target.empty()) return owner_;
  return owner_->getChild(item.target);
}

void Transition::applyAt(float t, bool finalRun) {
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto& it = items_[i];
    auto& st = state_[i];
    // The final run also takes tracks whose time has not come, so they reach their end values too.
    if (st.done || (t < it.time && !finalRun)) continue;
    GObject* obj = resolve(it);
    if (!obj) {
      // A missing child is given up for this run and looked up again in the next.
      st.done = true;
      continue;
    }
    if (it.action == TransitionAction::Controller) {
      auto dot = it.page.find('.');
      if (dot != std::string::npos)
        if (auto* com = obj->asCom())
          if (Controller* c = com->getController(it.page.substr(0, dot))) c->setSelectedPage(it.page.substr(dot + 1));
      st.done = true;
      continue;
    }
    if (!st.started) {
      st.started = true;
      // Captured when the track starts, not at play(). Tracks are applied in list order, so one
      // that follows another on the same property starts from what that one has just set.
      st.from = it.hasFrom ? it.from : currentValue(obj, it.action);
    }
    // A track at 0.5 lasting 2 is at 0.5 when t is 1.5; with a linear ease from 10 to 30 that sets
    // 20. Zero duration is taken first to avoid the division.
    float frac = it.duration <= 0 ? 1 : std::min(1.0f, (t - it.time) / it.duration);
    if (finalRun) frac = 1;
    float e = evaluateEase(it.ease, frac);
    setValue(obj, it.action, st.from + (it.to - st.from) * e);
    if (frac >= 1) st.done = true;
  }
}

void Transition::update(float dt) {
  if (!playing_) return;
  elapsed_ += dt;
  if (elapsed_ < delay_) return;
  float t = elapsed_ - delay_;
  float total = totalDuration();
  // Clamped so that the last step lands exactly on the end values.
  applyAt(std::min(t, total), false);
  if (t < total) return;
  ++run_;
  if (times_ < 0 || run_ < times_) {
    // next run starts from the overshoot of this one
    elapsed_ = delay_ + (t - total);
    // Tracks without a "from" capture again, starting where the previous run left the object. The
    // delay is not repeated: a run of 1 second reached at 1.25 continues at 0.25.
    for (auto& s : state_) s = {};
    applyAt(elapsed_ - delay_, false);
    return;
  }
  playing_ = false;
  std::erase(playingList(), this);
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (cb) {
    // One failing completion must not keep updateAll from the remaining transitions.
    try {
      cb();
    } catch (const std::exception& e) {
      log::exception(e);
    }
  }
}

void Transition::updateAll(float dt) {
  // A completion may start, stop or destroy transitions, so the loop walks a copy and checks that
  // each pointer is still listed before using it.
  auto snapshot = playingList();
  for (Transition* t : snapshot)
    if (std::find(playingList().begin(), playingList().end(), t) != playingList().end()) t->update(dt);
}

void Transition::resetForTests() { playingList().clear(); }

std::unique_ptr<Transition> Transition::fromJson(GComponent* owner, const DescReader& d) {
  auto t = std::make_unique<Transition>(owner, d.text("name"));
  // In the order of TransitionAction.
  static const char* const kinds[] = {"xy", "size", "scale", "alpha", "rotation", "visible", "controller"};
  const json* items = d.array("items");
  for (size_t i = 0; items && i < items->size(); ++i) {
    const json& entry = (*items)[i];
    if (!entry.is_object()) continue;
    DescReader e = d.element(entry, fmt::format("items[{}]", i));
    TransitionItem item;
    // No type means "xy"; an unrecognized one gives -1 and drops the track.
    int kind = e.choice("type", kinds, e.has("type") ? -1 : 0);
    if (kind < 0) continue;  // logged: an unknown track type
    item.action = static_cast<TransitionAction>(kind);
    item.time = e.number("time", 0.0f);
    item.duration = e.number("duration", 0.0f);
    item.target = e.text("target");
    if (e.has("from")) {
      item.hasFrom = true;
      item.from = readValue(e, "from");
    }
    if (e.has("to")) item.to = readValue(e, "to");
    // Read after "to", so "value" wins when both are given.
    if (e.has("value")) item.to = readValue(e, "value");
    item.page = e.text("page");
    item.ease = easeFromName(e.text("ease", "quadOut"));
    t->addItem(std::move(item));
  }
  return t;
}

}  // namespace platform::ui
