// Base of every screen and free-standing view: a UI component that builds its content from one
// item "ui://<package>/<item>", loading the package on demand, binds the item's exported children,
// applies the language page, runs onCreate and then replays the calls queued while it was
// building. It is a valid bus listener until disposed.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/TaskManager.h"
#include "framework/core/IEventListener.h"
#include "framework/ui/IView.h"
#include "platform/ui/GComponent.h"

namespace platform::ui {
class Controller;
class Transition;
}  // namespace platform::ui

using SuccessCallback = std::function<void(bool)>;

class ViewBase : public platform::ui::GComponent, public IView, public IEventListener {
 public:
  static constexpr const char* kNoResourceName = "AsyncObject.create: can't find resourceName.";
  static constexpr const char* kAsyncLoadLog = "异步加载资源:";
  static constexpr const char* kFguiRoot = "Assets/Game/fgui/";

  // How a missing package is loaded ("Assets/Game/fgui/<pkg>/<pkg>", answer true when loaded).
  // Defaults to the resource loader; tests may replace it.
  static std::function<void(const std::string& path, std::function<void(bool)> done)> packageLoader;
  // Applies the language page to a built root item (set by the binding tools at start-up).
  static std::function<void(platform::ui::GComponent*)> languageHook;

  ViewBase();
  ~ViewBase() override;

  // Builds the view; callback (may be null) gets true when built, false when it cannot be (also
  // when already built or building). A failed build leaves the view as before, to be built again.
  virtual void create(SuccessCallback callback);
  virtual void setContext(std::any context) { this->context = std::move(context); }
  std::string getSourceName() override;
  void getExportNodeNames() override;
  virtual void onAddPreLoadRes(const std::shared_ptr<TaskManager>& task) { (void)task; }
  void onCreate() override {}
  virtual void show() { setVisible(true); }
  virtual void hide() { setVisible(false); }
  virtual void setTop();
  virtual void setBottom();
  // Clears isLoaded, disposes the root item, then the component itself.
  virtual void Dispose();
  void dispose() final;

  IView* bindObject(platform::ui::GComponent* component) override;
  bool isListenerValid() override { return !isDisposed(); }
  // Runs func now when built, later (after onCreate, in order) while building; drops it once disposed.
  void callIfLoaded(std::function<void()> func);
  platform::ui::Controller* GetResControllerAt(int idx) const;
  platform::ui::Controller* GetResController(const std::string& name) const;
  platform::ui::Transition* GetResTransition(const std::string& name) const;

  bool isLoaded() const { return _isLoaded; }
  bool isLoading() const { return _isLoading; }
  // The engine transform stand-in: the root item, null while not built.
  platform::ui::GComponent* resTransform() const { return resNode.get(); }

  std::string viewName;
  std::shared_ptr<platform::ui::GComponent> resNode;
  std::any context;

 protected:
  // The build's last step (after the preload task).
  void onBuilt(bool suc, const std::shared_ptr<platform::ui::GComponent>& obj, const SuccessCallback& callback);
  void continueBuild(platform::ui::PackageItem* item, const SuccessCallback& callback);
  // Ends a failed build: the flags are cleared and the root item dropped, so a later create
  // tries again; logs one line with the reason unless the failing step logged it already.
  void failBuild(const std::string& reason, const SuccessCallback& callback);

  bool _isLoaded = false;
  bool _isLoading = false;
  std::vector<std::function<void()>> delayCalls;

 private:
  bool inDispose_ = false;
};
