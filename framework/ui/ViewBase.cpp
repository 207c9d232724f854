/*
 * Builds a view from one packaged UI item, in steps that may finish after create has returned.
 * create finds the item, loading its package if needed; continueBuild makes the component and runs
 * the preload task; onBuilt attaches it, binds its children and runs onCreate. The _isLoading and
 * _isLoaded flags turn away a second create, and failBuild clears them for another try. Deferred
 * callbacks test a handle first, since the view may be gone.
 */
#include "framework/ui/ViewBase.h"

#include "framework/ui/ExportViewTool.h"

#include <stdexcept>

#include "framework/res/ResLoader.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIPackage.h"

using namespace platform::ui;

std::function<void(const std::string&, std::function<void(bool)>)> ViewBase::packageLoader;
std::function<void(GComponent*)> ViewBase::languageHook;

ViewBase::ViewBase() = default;
ViewBase::~ViewBase() = default;

std::string ViewBase::getSourceName() { throw std::logic_error("ViewBase.getSourceName is not implemented"); }

void ViewBase::getExportNodeNames() { throw std::logic_error("ViewBase.getExportNodeNames is not implemented"); }

IView* ViewBase::bindObject(GComponent*) {
  getExportNodeNames();
  return this;
}

void ViewBase::create(SuccessCallback callback) {
  if (_isLoaded || _isLoading) {
    if (callback) callback(false);
    return;
  }
  std::string url = getSourceName();
  if (url.empty()) {
    platform::log::error(kNoResourceName);
    if (callback) callback(false);
    return;
  }
  _isLoading = true;
  std::string pkgName, itemName;
  if (UIPackage::splitURL(url, pkgName, itemName)) viewName = itemName;
  if (PackageItem* item = UIPackage::getItemByURL(url)) {
    continueBuild(item, callback);
    return;
  }
  platform::log::info(std::string(kAsyncLoadLog) + url);
  if (pkgName.empty()) {
    continueBuild(nullptr, callback);
    return;
  }
  std::string path = std::string(kFguiRoot) + pkgName + "/" + pkgName;
  auto self = handle<ViewBase>();
  // The loader's answer is ignored: what counts is whether the item can be found now, and a null
  // item ends in failBuild.
  auto done = [self, url, callback](bool) {
    // the view may be gone by now: it then answers false
    if (!self) {
      if (callback) callback(false);
      return;
    }
    self->continueBuild(UIPackage::getItemByURL(url), callback);
  };
  if (packageLoader)
    packageLoader(path, done);
  else
    ResLoader::loadFuiPackageAsync(path, done);
}

// The flags and the node are cleared before the callback, so it may call create again at once.
// Queued delayCalls stay and run after a later successful build.
void ViewBase::failBuild(const std::string& reason, const SuccessCallback& callback) {
  // Nothing of the attempt stays: the next create tries again from the start.
  _isLoading = false;
  _isLoaded = false;
  if (resNode) {
    auto node = std::move(resNode);
    resNode.reset();
    node->dispose();
  }
  if (!reason.empty()) platform::log::errorf("{}: cannot be built: {}", getSourceName(), reason);
  if (callback) callback(false);
}

void ViewBase::continueBuild(PackageItem* item, const SuccessCallback& callback) {
  if (isDisposed()) {
    _isLoading = false;
    if (callback) callback(false);
    return;
  }
  if (!item) {
    failBuild("its package or item is missing", callback);
    return;
  }
  auto obj = std::dynamic_pointer_cast<GComponent>(UIObjectFactory::newObject(*item));
  if (!obj) {
    failBuild("its item is not a component", callback);
    return;
  }
  auto task = TaskManager::create("", false);
  onAddPreLoadRes(task);
  auto self = handle<ViewBase>();
  // During preloading the component is not yet attached to the view, so the lambda holds it and
  // disposes it if the view has gone.
  task->setLoadingCallback([self, obj, callback](bool suc) {
    if (!self) {
      obj->dispose();
      if (callback) callback(false);
      return;
    }
    self->onBuilt(suc, obj, callback);
  });
  task->loadAll();
}

void ViewBase::onBuilt(bool suc, const std::shared_ptr<GComponent>& obj, const SuccessCallback& callback) {
  if (!suc) {
    // a preload step threw (the task logged it): the view is not built and its opener hears so
    obj->dispose();
    failBuild("", callback);
    return;
  }
  // Set before binding and onCreate, so callIfLoaded runs its function at once from here on; a
  // failed binding takes the flag back.
  _isLoaded = true;
  _isLoading = false;
  resNode = obj;
  // The size comes first because setXY below reads it: a pivot of 0.5 on an item 400 wide gives x
  // 200.
  setSize(obj->width(), obj->height(), true);
  setPivot(obj->pivotX(), obj->pivotY(), obj->pivotAsAnchor());
  addChild(obj);
  obj->setXY(obj->pivotX() * width(), obj->pivotY() * height());
  // A missing bound child fails the build with its name logged; nothing later sees null fields.
  if (!ExportViewTool::tryBind(getSourceName(), [this] { getExportNodeNames(); })) {
    failBuild("", callback);  // the binding logged the missing child
    return;
  }
  // Exceptions from here on end the build where they happen; the task's completion logs them.
  if (languageHook) languageHook(obj.get());
  // The opener hears of success before onCreate and the queued calls have run.
  if (callback) callback(true);
  onCreate();
  // Moved to a local so that a call disposing the view, which clears delayCalls, does not touch
  // the vector being walked.
  auto calls = std::move(delayCalls);
  delayCalls.clear();
  for (auto& f : calls) f();
}

void ViewBase::callIfLoaded(std::function<void()> func) {
  if (isDisposed() || !func) return;
  if (_isLoaded)
    func();
  else
    delayCalls.push_back(std::move(func));
}

void ViewBase::setTop() {
  if (GComponent* p = parent()) p->setChildIndex(this, p->numChildren() - 1);
}

void ViewBase::setBottom() {
  if (GComponent* p = parent()) p->setChildIndex(this, 0);
}

void ViewBase::Dispose() {
  _isLoaded = false;
  if (resNode) {
    auto node = std::move(resNode);
    resNode.reset();
    node->dispose();
  }
  delayCalls.clear();
  // The qualified call reaches the base directly; a plain dispose() would return early while
  // inDispose_ is set and leave the component undisposed.
  if (!isDisposed()) GComponent::dispose();
}

void ViewBase::dispose() {
  // Parents and the root dispose through here; the virtual Dispose runs once.
  if (inDispose_ || isDisposed()) return;
  inDispose_ = true;
  // Disposal may drop the last outside owner, so this reference keeps the view alive until
  // inDispose_ is written.
  auto self = shared_from_this();
  Dispose();
  inDispose_ = false;
}

Controller* ViewBase::GetResControllerAt(int idx) const { return resNode ? resNode->getControllerAt(idx) : nullptr; }

Controller* ViewBase::GetResController(const std::string& name) const {
  return resNode ? resNode->getController(name) : nullptr;
}

Transition* ViewBase::GetResTransition(const std::string& name) const {
  return resNode ? resNode->getTransition(name) : nullptr;
}
