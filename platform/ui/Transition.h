// A component's named animation: keyframe tracks on its children (or on itself) that tween
// position, size, scale, alpha, rotation, or set visibility and controller pages at given times.
// Runs in the UI phase on unscaled time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/ui/GTween.h"

namespace platform::ui {

class GComponent;
class GObject;
class DescReader;

enum class TransitionAction { XY, Size, Scale, Alpha, Rotation, Visible, Controller };

struct TransitionItem {
  float time = 0;          // start, seconds from the beginning of one run
  float duration = 0;      // 0: the value is set at `time`
  std::string target;      // child name, "" for the component itself
  TransitionAction action = TransitionAction::XY;
  Vector2 from, to;        // one-value actions use x
  bool hasFrom = false;
  std::string page;        // Controller: "controller.page"
  EaseType ease = EaseType::QuadOut;
};

class Transition {
 public:
  Transition(GComponent* owner, std::string name);
  ~Transition();
  Transition(const Transition&) = delete;
  Transition& operator=(const Transition&) = delete;

  const std::string& name() const { return name_; }
  GComponent* owner() const { return owner_; }
  void addItem(TransitionItem item);
  const std::vector<TransitionItem>& items() const { return items_; }
  // Length of one run in seconds.
  float totalDuration() const;

  // Plays `times` runs (-1 endless) after `delay`; onComplete fires once when the last run ends.
  // Playing again while playing restarts it (the earlier completion is dropped).
  void play(std::function<void()> onComplete = nullptr, int times = 1, float delay = 0);
  // Stops; setToComplete jumps every track to its end value, processCallback runs the completion.
  void stop(bool setToComplete = true, bool processCallback = false);
  bool playing() const { return playing_; }

  // Advances a playing transition (the UI phase calls it through the owner registry).
  void update(float dt);
  static void updateAll(float dt);
  static void resetForTests();

  static std::unique_ptr<Transition> fromJson(GComponent* owner, const DescReader& desc);

 private:
  void applyAt(float t, bool finalRun);
  GObject* resolve(const TransitionItem& item) const;

  GComponent* owner_;
  std::string name_;
  std::vector<TransitionItem> items_;
  struct ItemState {
    bool started = false;
    bool done = false;
    Vector2 from;
  };
  std::vector<ItemState> state_;
  bool playing_ = false;
  int times_ = 1;
  int run_ = 0;
  float delay_ = 0;
  float elapsed_ = 0;
  std::function<void()> onComplete_;
};

}  // namespace platform::ui
