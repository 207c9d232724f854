/*
 * Runs a frame as a loop over the phases, with each phase's hooks held in a list kept sorted by
 * place. Posted work and end-of-frame callbacks are one-shot queues, emptied inside that loop
 * after the hooks of Input and of Draw. All of this sits in one function-local state where only
 * the posted queue has a mutex, so the other calls belong on the main thread. Reset hooks live in
 * a list of their own, which resetAllForTests walks after the core resets.
 */
#include "platform/core/Frame.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Snapshots.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
struct Hook {
  int id;
  HookPlace place;
  std::string name;
  std::function<void()> fn;
};

struct FrameState {
  // Shared, so that a phase's snapshot keeps a hook removed while the phase runs alive.
  std::array<std::vector<std::shared_ptr<const Hook>>, kFramePhaseCount> phases;
  Snapshots<std::shared_ptr<const Hook>> running;
  // One counter serves all phases, so an id alone identifies a hook and removeHook needs no phase.
  int nextId = 1;
  int current = -1;
  std::vector<std::function<void()>> endOfFrame;
  std::mutex postMutex;
  std::vector<std::function<void()>> posted;
};
FrameState& fs() {
  static FrameState s;
  return s;
}

// A std::exception is logged under the callback's name and ends that callback only; the hooks and
// phases after it still run.
void runGuarded(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    log::error(std::string(what) + ": " + e.what());
  }
}

struct ResetHook {
  std::string name;
  std::function<void()> fn;
};
std::vector<ResetHook>& resetHooks() {
  static std::vector<ResetHook> hooks;
  return hooks;
}
}  // namespace

int Frame::addHook(FramePhase phase, std::string name, std::function<void()> hook, HookPlace place) {
  int id = fs().nextId++;
  auto& list = fs().phases[static_cast<int>(phase)];
  // Finds the first hook with a greater place, which keeps equal places in the order added: with
  // places 0, 1, 100 in the list, a new 1 goes between the old 1 and 100.
  auto after = std::upper_bound(list.begin(), list.end(), place, [](HookPlace p, const auto& h) {
    return static_cast<int>(p) < static_cast<int>(h->place);
  });
  list.insert(after, std::make_shared<const Hook>(Hook{id, place, std::move(name), std::move(hook)}));
  return id;
}

std::vector<std::string> Frame::hookNames(FramePhase phase) {
  std::vector<std::string> out;
  for (const auto& h : fs().phases[static_cast<int>(phase)]) out.push_back(h->name);
  return out;
}

void Frame::removeHook(int id) {
  for (auto& list : fs().phases)
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& h) { return h->id == id; }), list.end());
}

void Frame::atEndOfFrame(std::function<void()> fn) { fs().endOfFrame.push_back(std::move(fn)); }

void Frame::postToMainThread(std::function<void()> fn) {
  std::lock_guard lock(fs().postMutex);
  fs().posted.push_back(std::move(fn));
}

void Frame::runFrame() {
  auto& s = fs();
  Time::beginFrame();
  for (int p = 0; p < kFramePhaseCount; ++p) {
    // Stays set while the posted and end-of-frame callbacks run, so they see Input and Draw as the
    // current phase.
    s.current = p;
    // The hooks as the phase starts: one added by a hook waits for the next frame, one removed
    // still runs this time.
    {
      auto hooks = s.running.take(s.phases[p]);
      for (auto& h : hooks) runGuarded(h->name.c_str(), h->fn);
    }
    if (p == static_cast<int>(FramePhase::Input)) {
      std::vector<std::function<void()>> posted;
      {
        std::lock_guard lock(s.postMutex);
        // Swapped out so that the callbacks run without the lock. One that posts again would
        // otherwise deadlock; its new work waits for the next frame.
        posted.swap(s.posted);
      }
      for (auto& fn : posted) runGuarded("main thread callback", fn);
    }
    if (p == static_cast<int>(FramePhase::Draw)) {
      // Emptied before the callbacks run, so one that calls atEndOfFrame again queues for the next
      // frame and does not change the list being walked.
      auto eof = std::move(s.endOfFrame);
      s.endOfFrame.clear();
      for (auto& fn : eof) runGuarded("end of frame callback", fn);
    }
  }
  s.current = -1;
}

void Frame::runFrames(int count) {
  for (int i = 0; i < count; ++i) runFrame();
}

// A condition that already holds runs no frame, and the last frame's effect is still tested by the
// final call.
bool Frame::runUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    runFrame();
  }
  return pred();
}

void Frame::runSeconds(float seconds) {
  // The small tolerance keeps rounding in the clock from costing an extra frame when the sum of
  // steps lands just short of the end.
  double end = Time::realtimeSinceStartup() + seconds - 1e-6;
  while (Time::realtimeSinceStartup() < end) runFrame();
}

int Frame::currentPhase() { return fs().current; }

void Frame::resetForTests() {
  auto& s = fs();
  s.endOfFrame.clear();
  std::lock_guard lock(s.postMutex);
  s.posted.clear();
}

int registerResetHook(std::string name, std::function<void()> hook) {
  resetHooks().push_back({std::move(name), std::move(hook)});
  return static_cast<int>(resetHooks().size());
}

void resetAllForTests() {
  Frame::resetForTests();
  Time::resetForTests();
  Random::resetForTests();
  Application::resetForTests();
  Screen::resetForTests();
  // A hook may register another (a module first used while resetting): by index, on copies.
  for (size_t i = 0; i < resetHooks().size(); ++i) {
    // Copied because a hook that registers another can reallocate the vector, which would leave a
    // reference dangling.
    ResetHook h = resetHooks()[i];
    runGuarded(h.name.c_str(), h.fn);
  }
}

}  // namespace platform
