// The game's one loader: a task preloads a list of typed assets, then runs named asynchronous
// steps one after another (at least 0.05 s apart, with a memory collection request before each),
// and reports one weighted progress from 0 to 1 to a callback and to a parent task. A task is
// used once; it disposes itself when it completes.
//
// Progress = (weights of finished steps + finished preloads) / (all weights + preloads); a child
// task fills its parent's current step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TaskManager : public std::enable_shared_from_this<TaskManager> {
 public:
  // Every step receives one; calling it a second time is logged and ignored.
  using SuccessCallback = std::function<void(bool)>;
  using ProgressCallback = std::function<void(float)>;
  using Step = std::function<void(SuccessCallback)>;

  struct CallItem {
    Step fuc;
    int weight = 1;
    std::string name;
  };

  enum class ResKind { Text, Prefab, Sprite, Material };

  // How preloads and package steps reach the resource loader, which installs these at start-up.
  // Each load answers exactly once through its callback.
  struct ResBackend {
    std::function<bool(const std::string& url)> isCached;
    std::function<void(const std::string& url, ResKind kind, std::function<void()> done)> preLoadAssets;
    std::function<void(const std::string& resKey, SuccessCallback done)> loadFuiPackageAsync;
    std::function<void(const std::string& url, std::function<void()> done)> preLoadSceneAsync;
  };
  static void setResBackend(ResBackend backend);
  // What a "full collection of unused memory" does between steps (default: nothing).
  static void setMemoryCollector(std::function<void()> collect);

  static std::shared_ptr<TaskManager> create(const std::string& taskName = "", bool bLog = false);
  explicit TaskManager(const std::string& taskName = "", bool bLog = false);

  // Preloads, only before loadAll; empty urls and cached assets are ignored.
  void addRes(const std::string& url, ResKind kind);
  void addText(const std::string& url) { addRes(url, ResKind::Text); }
  void addPrefab(const std::string& url) { addRes(url, ResKind::Prefab); }
  void addSprite(const std::string& url) { addRes(url, ResKind::Sprite); }
  void addMaterail(const std::string& url) { addRes(url, ResKind::Material); }

  // Steps may be added until they are reached.
  void addCall(Step step, int weight, const std::string& name);
  void addCall(Step step) { addCall(std::move(step), 1, ""); }
  void addCall(Step step, const std::string& name) { addCall(std::move(step), 1, name); }
  void addCall(Step step, int weight) { addCall(std::move(step), weight, ""); }
  void addFguiPackage(const std::string& resKey);
  void addScene(const std::string& url);

  // This task's progress goes into `loader`'s current step.
  void setParent(const std::shared_ptr<TaskManager>& loader);
  void setLoadingCallback(SuccessCallback completeCallback, ProgressCallback progressCallback = nullptr);
  // Starts the task; a second call does nothing.
  void loadAll();
  void dispose();

  void clearDuplicateRes() {}
  void classifyRes() {}

  // From a running child: `percent` of the current step is done.
  void setCallProgress(float percent);

  bool destroyed = false;
  bool isLoaded = false;
  bool isLoading = false;
  std::string taskName;
  bool bLog = false;

  int resCount() const { return resCount_; }
  int totalCallWeight() const;
  bool isEmpty() const { return resCount_ == 0; }
  int curCallIndex() const { return curCallIndex_; }

 private:
  void onResLoaded();
  void onResLoadComplete(bool suc);
  void _processCalls(int index = 0);
  void nextStep(bool suc);
  void onProgress(float percent);
  void onComplete(bool finish);
  float fraction(float doneWeight) const;

  std::vector<std::function<void()>> urls;
  std::vector<CallItem> calls;
  int resCount_ = 0;
  int leftLoadItemCount = 0;
  int curCallIndex_ = 0;
  double resStartTime = 0;
  double callStartTime = 0;
  std::weak_ptr<TaskManager> parent;
  ProgressCallback progressCallback;
  SuccessCallback completeCallback;
};
