/*
 * Lets a module hold work back until its configuration is done: actions given to OnInitWithAction
 * wait in a list that the first setConfigSuccess(true) empties in order, after OnInitModule.
 * Handlers added through AddListener are remembered, so removeListeners can take the same
 * callbacks off the bus.
 */
#include "sdk/base/QFModuleBase.h"

#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/tools/QFLog.h"

namespace QFSDK::Base {

using Event::QFSDKEventDispatcher;
using Tools::QFLog;

void QFModuleBase::removeListeners() {
  auto& bus = QFSDKEventDispatcher::getInstance();
  for (auto& [name, cb] : listeners_) bus.removeEventListener(name, cb);
  listeners_.clear();
}

std::string QFModuleBase::shortName() const {
  std::string full = fullName();
  auto dot = full.rfind('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

void QFModuleBase::create() {
  QFLog::logInfo(TAG, fullName());
  InitModule();
}

void QFModuleBase::setConfigSuccess(bool value) {
  if (configSuccess_) return;
  configSuccess_ = value;
  if (!value) return;
  OnInitModule();
  // configSuccess_ is already true here, so an action that a running action passes to
  // OnInitWithAction runs at once, ahead of those still waiting.
  while (!initActionList.empty()) {
    auto action = std::move(initActionList.front());
    initActionList.erase(initActionList.begin());
    if (action) action();
  }
}

void QFModuleBase::OnInitWithAction(std::function<void()> action) {
  if (configSuccess_) {
    if (action) action();
    return;
  }
  initActionList.push_back(std::move(action));
}

void QFModuleBase::AddListener(const std::string& eventName, int priority, Event::QFEvent::CallBack callBack) {
  std::weak_ptr<QFModuleBase> weak = weak_from_this();
  auto cb = Event::makeCallBack([weak, callBack = std::move(callBack)](Event::QFEvent& e) {
    if (auto self = weak.lock()) callBack(e);
  });
  if (QFSDKEventDispatcher::getInstance().addEventListener(eventName, priority, cb))
    listeners_.emplace_back(eventName, cb);
}

}  // namespace QFSDK::Base
