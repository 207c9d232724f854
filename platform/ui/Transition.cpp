#include "platform/ui/Transition.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

namespace {
std::vector<Transition*>& playingList() {
  static std::vector<Transition*> list;
  return list;
}

Vector2 readValue(const json& v) {
  if (v.is_number()) return {v.get<float>(), 0};
  if (v.is_boolean()) return {v.get<bool>() ? 1.0f : 0.0f, 0};
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
    return {v[0].get<float>(), v[1].get<float>()};
  if (v.is_array() && v.size() == 1 && v[0].is_number()) return {v[0].get<float>(), 0};
  return {};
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
    case TransitionAction::Visible: o->setVisible(v.x != 0); break;
    case TransitionAction::Controller: break;
  }
}
}  // namespace

Transition::Transition(GComponent* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

Transition::~Transition() { std::erase(playingList(), this); }

void Transition::addItem(TransitionItem item) {
  items_.push_back(std::move(item));
  state_.resize(items_.size());
}

float Transition::totalDuration() const {
  float d = 0;
  for (auto& i : items_) d = std::max(d, i.time + i.duration);
  return d;
}

void Transition::play(std::function<void()> onComplete, int times, float delay) {
  if (!playing_) playingList().push_back(this);
  playing_ = true;
  onComplete_ = std::move(onComplete);
  times_ = times == 0 ? 1 : times;
  run_ = 0;
  delay_ = std::max(0.0f, delay);
  elapsed_ = 0;
  for (auto& s : state_) s = {};
  if (delay_ <= 0) applyAt(0, false);
}

void Transition::stop(bool setToComplete, bool processCallback) {
  if (!playing_) return;
  playing_ = false;
  std::erase(playingList(), this);
  if (setToComplete) applyAt(totalDuration(), true);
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
    if (st.done || (t < it.time && !finalRun)) continue;
    GObject* obj = resolve(it);
    if (!obj) {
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
      st.from = it.hasFrom ? it.from : currentValue(obj, it.action);
    }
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
  applyAt(std::min(t, total), false);
  if (t < total) return;
  ++run_;
  if (times_ < 0 || run_ < times_) {
    // next run starts from the overshoot of this one
    elapsed_ = delay_ + (t - total);
    for (auto& s : state_) s = {};
    applyAt(elapsed_ - delay_, false);
    return;
  }
  playing_ = false;
  std::erase(playingList(), this);
  auto cb = std::move(onComplete_);
  onComplete_ = nullptr;
  if (cb) {
    try {
      cb();
    } catch (const std::exception& e) {
      log::exception(e);
    }
  }
}

void Transition::updateAll(float dt) {
  auto snapshot = playingList();
  for (Transition* t : snapshot)
    if (std::find(playingList().begin(), playingList().end(), t) != playingList().end()) t->update(dt);
}

void Transition::resetForTests() { playingList().clear(); }

std::unique_ptr<Transition> Transition::fromJson(GComponent* owner, const json& d) {
  auto t = std::make_unique<Transition>(owner, d.value("name", std::string()));
  static const std::pair<const char*, TransitionAction> kinds[] = {
      {"xy", TransitionAction::XY},         {"size", TransitionAction::Size},
      {"scale", TransitionAction::Scale},   {"alpha", TransitionAction::Alpha},
      {"rotation", TransitionAction::Rotation}, {"visible", TransitionAction::Visible},
      {"controller", TransitionAction::Controller},
  };
  for (const auto& e : d.value("items", json::array())) {
    if (!e.is_object()) continue;
    TransitionItem item;
    std::string type = e.value("type", std::string("xy"));
    bool known = false;
    for (auto& [n, a] : kinds)
      if (type == n) {
        item.action = a;
        known = true;
      }
    if (!known) {
      log::warning("Transition " + t->name() + ": unknown track type " + type);
      continue;
    }
    item.time = e.value("time", 0.0f);
    item.duration = e.value("duration", 0.0f);
    item.target = e.value("target", std::string());
    if (e.contains("from")) {
      item.hasFrom = true;
      item.from = readValue(e["from"]);
    }
    if (e.contains("to")) item.to = readValue(e["to"]);
    if (e.contains("value")) item.to = readValue(e["value"]);
    item.page = e.value("page", std::string());
    item.ease = easeFromName(e.value("ease", std::string("quadOut")));
    t->addItem(std::move(item));
  }
  return t;
}

}  // namespace platform::ui
