/*
 * Runs a task as a chain of callbacks: loadAll fires the queued preloads, the last one to answer
 * starts step 0, and each step's report schedules the next through a timer. Past the last step the
 * completion callback runs and the task disposes itself. The destroyed flag makes answers that
 * arrive later harmless, and weak or strong references decide who keeps the task alive at each
 * stage. Callbacks and steps must be set before loadAll, which may run the first step before it
 * returns.
 */
#include "framework/app/TaskManager.h"

#include <cmath>
#include <numeric>

#include <fmt/format.h>

#include "framework/core/Timer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
// One backend serves all tasks. Queued preloads and steps read it when they run, not when they are
// added, so it may be installed after a task was filled.
TaskManager::ResBackend& backend() {
  static TaskManager::ResBackend b;
  return b;
}
std::function<void()>& collector() {
  static std::function<void()> c;
  return c;
}

// Seconds between a step's report and the start of the next step.
constexpr float kStepGap = 0.05f;

double now() { return platform::Time::realtimeSinceStartup(); }
// Seconds rounded to 2 decimals, printed without trailing zeros.
std::string secs(double s) { return fmt::format("{}", std::round(s * 100.0) / 100.0); }
const char* boolText(bool b) { return b ? "True" : "False"; }
}  // namespace

void TaskManager::setResBackend(ResBackend b) { backend() = std::move(b); }
void TaskManager::setMemoryCollector(std::function<void()> c) { collector() = std::move(c); }

std::shared_ptr<TaskManager> TaskManager::create(const std::string& name, bool log) {
  return std::make_shared<TaskManager>(name, log);
}

// The name is stored with its brackets for direct use in log texts: "Splash" becomes "(Splash)",
// and an empty name stays empty.
TaskManager::TaskManager(const std::string& name, bool log)
    : taskName(name.empty() ? "" : "(" + name + ")"), bLog(log) {}

int TaskManager::totalCallWeight() const {
  int w = 0;
  for (auto& c : calls) w += c.weight;
  return w;
}

// Preloads weigh 1 each. With 3 preloads and steps of weight 2 and 5 the total is 10, so one
// finished preload gives 0.1. A task with no weight at all gives 0 instead of dividing by zero.
float TaskManager::fraction(float doneWeight) const {
  float all = static_cast<float>(totalCallWeight() + resCount_);
  return all > 0 ? doneWeight / all : 0.0f;
}

void TaskManager::addRes(const std::string& url, ResKind kind) {
  if (url.empty() || isLoading) return;
  auto& b = backend();
  if (b.isCached && b.isCached(url)) return;
  // The task owns this closure through urls, so a strong reference here would be a cycle and the
  // task would never be freed.
  std::weak_ptr<TaskManager> weak = weak_from_this();
  urls.push_back([weak, url, kind] {
    auto self = weak.lock();
    if (!self) return;
    auto& be = backend();
    if (!be.preLoadAssets) {
      platform::log::warning(fmt::format("TaskManager{}: no resource loader for {}; counted as loaded",
                                         self->taskName, url));
      // Counting the asset as loaded keeps the counter moving; otherwise the steps would never
      // start.
      self->onResLoaded();
      return;
    }
    // From here the loader's callback holds the task, which therefore lives until the asset has
    // answered even if its creator lets go.
    be.preLoadAssets(url, kind, [self] { self->onResLoaded(); });
  });
  // resCount_ stays fixed as part of the progress total, while leftLoadItemCount falls to 0 as
  // assets answer.
  ++resCount_;
  ++leftLoadItemCount;
  if (bLog) platform::log::info(fmt::format("TaskManager{} add:{}", taskName, url));
}

void TaskManager::addCall(Step step, int weight, const std::string& name) {
  calls.push_back({std::move(step), weight, name});
}

// Without a package loader the step reports false, but the task still moves on, because nextStep
// does not look at the result.
void TaskManager::addFguiPackage(const std::string& resKey) {
  addCall([resKey](SuccessCallback done) {
    auto& be = backend();
    if (!be.loadFuiPackageAsync) {
      platform::log::error("TaskManager: no UI package loader for " + resKey);
      done(false);
      return;
    }
    be.loadFuiPackageAsync(resKey, done);
  });
}

// Without a scene loader the step counts as done, so a task can run where no scenes are loaded.
void TaskManager::addScene(const std::string& url) {
  addCall([url](SuccessCallback done) {
    auto& be = backend();
    if (!be.preLoadSceneAsync) {
      done(true);
      return;
    }
    be.preLoadSceneAsync(url, [done] { done(true); });
  });
}

// A second parent replaces the first after the warning. The link is weak, so a child does not keep
// its parent alive.
void TaskManager::setParent(const std::shared_ptr<TaskManager>& loader) {
  if (parent.lock()) platform::log::warning(fmt::format("TaskManager{}.setParent: parent already exists.", taskName));
  parent = loader;
}

// Both callbacks are replaced together: leaving out the progress callback removes an earlier one.
void TaskManager::setLoadingCallback(SuccessCallback complete, ProgressCallback progress) {
  completeCallback = std::move(complete);
  progressCallback = std::move(progress);
}

// isLoading is never set back to false, which makes a task single use and closes addRes from here
// on. With no preloads, step 0 runs inside this call, and a task that also has no steps completes
// here.
void TaskManager::loadAll() {
  if (isLoading) return;
  isLoading = true;
  resStartTime = now();
  auto keep = weak_from_this().lock();  // callbacks may drop the caller's last reference
  if (urls.empty()) {
    onResLoadComplete(true);
    return;
  }
  for (auto& action : urls) {
    auto a = std::move(action);
    action = nullptr;
    if (a) a();
  }
}

// Runs once per preload. Progress is sent before the steps start, so the last preload's share is
// reported ahead of step 0.
void TaskManager::onResLoaded() {
  if (destroyed) return;
  --leftLoadItemCount;
  onProgress(fraction(static_cast<float>(resCount_ - leftLoadItemCount)));
  if (leftLoadItemCount <= 0) onResLoadComplete(true);
}

// Step 0 starts directly, without the gap or the memory collection that nextStep puts before later
// steps.
void TaskManager::onResLoadComplete(bool suc) {
  if (bLog)
    platform::log::info(fmt::format("TaskManager{} 资源加载结束:{}，耗时：{}", taskName, boolText(suc),
                                    secs(now() - resStartTime)));
  if (!suc) {
    onComplete(false);
    return;
  }
  if (bLog) platform::log::info("TaskManager" + taskName + "开始执行call!");
  callStartTime = now();
  _processCalls(0);
}

// Starts the step at index, or completes the task once index has passed the last one. The size is
// read anew each time, so a running step may append further steps.
void TaskManager::_processCalls(int index) {
  if (destroyed) return;
  curCallIndex_ = index;
  if (index >= static_cast<int>(calls.size())) {
    onProgress(1.0f);
    onComplete(true);
    return;
  }
  // Progress at the start of a step covers the preloads and the steps before it: with 3 preloads
  // and weights 2 and 5, step 1 starts at (2 + 3) / 10 = 0.5.
  int before = 0;
  for (int i = 0; i < index; ++i) before += calls[i].weight;
  float progress = fraction(static_cast<float>(before + resCount_));
  platform::log::info(
      fmt::format("TaskManager{}执行{} 索引:{} 进度:{:.2f}", taskName, calls[index].name, index, progress));
  onProgress(progress);

  // Single use: a step that reports twice must not run the next step twice.
  auto used = std::make_shared<bool>(false);
  // The step's callback holds the task weakly: if the owner drops the task while a step is
  // pending, a late report finds nothing and does nothing.
  std::weak_ptr<TaskManager> weak = weak_from_this();
  auto keep = weak.lock();  // the step may drop the caller's last reference
  std::string stepName = calls[index].name;
  SuccessCallback done = [weak, used, index, stepName, name = taskName](bool suc) {
    if (*used) {
      platform::log::warning(fmt::format("TaskManager{} step {} ({}) reported twice; ignored", name, index, stepName));
      return;
    }
    *used = true;
    if (auto s = weak.lock()) s->nextStep(suc);
  };
  // Moved out before the call, because the step may dispose the task or add steps, and either
  // would destroy or move the stored function while it runs.
  Step step = std::move(calls[index].fuc);
  calls[index].fuc = nullptr;
  try {
    if (step) step(done);
  } catch (const std::exception& e) {
    // A throwing step ends the whole task with false, unlike a step that reports false. Marking
    // the callback used stops a later report from that step.
    platform::log::error(fmt::format("TaskManager{}._processCalls index:{} err:{}", taskName, index, e.what()));
    *used = true;
    onComplete(false);
  }
}

// Ignores the step's result: a step that reported false is followed by the next one all the same.
void TaskManager::nextStep(bool /*suc*/) {
  if (destroyed) return;
  if (auto& c = collector()) c();
  auto self = shared_from_this();
  int next = curCallIndex_ + 1;
  // The timer holds the task strongly across the gap. Going through it also keeps steps that
  // report at once from nesting ever deeper on the stack.
  Timer::callLater(kStepGap, [self, next] { self->_processCalls(next); });
}

// An exception from the callback is logged and swallowed, so a broken loading screen cannot stop
// the loading.
void TaskManager::onProgress(float percent) {
  if (progressCallback) {
    try {
      progressCallback(percent);
    } catch (const std::exception& e) {
      platform::log::error(fmt::format("TaskManager{} progress callback failed: {}", taskName, e.what()));
    }
  }
  // The parent scales this value into its current step and reports it onward, so nested tasks pass
  // progress up level by level.
  if (auto p = parent.lock()) p->setCallProgress(percent);
  if (bLog) platform::log::info(fmt::format("TaskManager{} 加载进度: [{}]", taskName, secs(percent)));
}

// With 3 preloads and weights 2 and 5, a child at 0.4 during step 1 gives (2 + 5 * 0.4 + 3) / 10 =
// 0.7. Reports outside the step list are dropped.
void TaskManager::setCallProgress(float percent) {
  if (destroyed || curCallIndex_ >= static_cast<int>(calls.size())) return;
  int before = 0;
  for (int i = 0; i < curCallIndex_; ++i) before += calls[i].weight;
  onProgress(fraction(before + calls[curCallIndex_].weight * percent + resCount_));
}

// The local reference keeps the task alive to the end, even if the callback drops the owner's last
// one. isLoaded is set after a failure too; only the callback's argument tells the two apart.
void TaskManager::onComplete(bool finish) {
  if (destroyed) return;
  auto keep = weak_from_this().lock();
  platform::log::info(fmt::format("TaskManager{} 执行完成，耗时：{}", taskName, secs(now() - callStartTime)));
  platform::log::info(fmt::format("TaskManager{} 总耗时：{}", taskName, secs(now() - resStartTime)));
  isLoaded = true;
  // Called through a copy, since the callback may dispose this task and so clear the member.
  auto cb = completeCallback;
  if (cb) {
    try {
      cb(finish);
    } catch (const std::exception& e) {
      platform::log::error(
          fmt::format("TaskManager{}.onComplete[{}], err:{}", taskName, boolText(finish), e.what()));
    }
  }
  dispose();
}

// Cancels nothing already under way: running loads and timers still call back, and the destroyed
// flag turns them away. Clearing the lists and callbacks releases what their closures captured.
void TaskManager::dispose() {
  destroyed = true;
  urls.clear();
  calls.clear();
  completeCallback = nullptr;
  progressCallback = nullptr;
}
