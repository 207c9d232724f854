/*
 * Keeps one priority-ordered listener list per event name and walks it synchronously on dispatch.
 * Both add methods meet in addListener(), and every dispatch goes through executeEvent(), which
 * calls listeners until one stops the event and then stores a new list without the once-listeners
 * already called. Names whose list becomes empty are erased, so hasEvent() reflects real
 * registrations.
 */
#include "sdk/event/QFSDKEventDispatcher.h"

#include <fmt/format.h>

#include "platform/core/Frame.h"
#include "sdk/tools/QFLog.h"

namespace QFSDK::Event {

using Tools::QFLog;

QFSDKEventDispatcher& QFSDKEventDispatcher::getInstance() {
  if (!instance) {
    std::lock_guard lock(syncLock);
    if (!instance) {
      // The static makes the hook register once, although the instance can be created again after
      // each reset.
      static int hook = platform::registerResetHook("QFSDKEventDispatcher", [] { instance.reset(); });
      (void)hook;
      instance = std::make_shared<QFSDKEventDispatcher>();
    }
  }
  return *instance;
}

bool QFSDKEventDispatcher::addEventListener(const std::string& eventName, int priority,
                                            const QFEventCallBackPtr& eventCallBack) {
  return addListener(eventName, priority, eventCallBack, false);
}

bool QFSDKEventDispatcher::addOnceEventListener(const std::string& eventName, int priority,
                                                const QFEventCallBackPtr& eventCallBack) {
  return addListener(eventName, priority, eventCallBack, true);
}

bool QFSDKEventDispatcher::addListener(const std::string& eventName, int priority,
                                       const QFEventCallBackPtr& listener, bool dispatchOnce) {
  // Zero is refused as well, so 1 is the lowest usable priority.
  if (priority <= 0) {
    QFLog::logWarning(TAG, fmt::format("事件优先级必须为大于0的整数,{0}优先级{1}不符合规范,事件将无法注册。",
                                       eventName, priority));
    return false;
  }
  auto& slot = eventTable[eventName];
  if (!slot) slot = std::make_shared<List>();
  List& list = *slot;
  size_t insertAt = list.size();
  bool found = false;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->callBack == listener) {
      QFLog::logWarning(TAG, "相同事件" + eventName + "，不重复注册");
      return false;
    }
    // Strictly lower, so equals keep registration order: adding 2 to 3, 2, 1 inserts at index 2,
    // before the 1. The loop runs on after finding the place, because the same callback may sit
    // further down under another priority.
    if (!found && list[i]->priority < priority) {
      insertAt = i;
      found = true;
    }
  }
  auto record = std::make_shared<QFEventListener>();
  record->eventName = eventName;
  record->priority = priority;
  record->callBack = listener;
  record->bOnce = dispatchOnce;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(insertAt), record);
  return true;
}

bool QFSDKEventDispatcher::dispatchEvent(const std::string& eventName, platform::Json param) {
  QFEvent e(eventName, std::move(param));
  return executeEvent(e);
}

bool QFSDKEventDispatcher::dispatchEvent(QFEvent& uEvent) { return executeEvent(uEvent); }

bool QFSDKEventDispatcher::executeEvent(QFEvent& uEvent) {
  auto it = eventTable.find(uEvent.eventName);
  if (it == eventTable.end() || !it->second || it->second->empty()) return false;
  // This second owner keeps the list valid if a listener removes the whole event while it is being
  // walked.
  std::shared_ptr<List> list = it->second;
  bool called = false;
  // Listeners added during the dispatch may be reached; the length is read each step.
  for (size_t i = 0; i < list->size(); ++i) {
    // Copied, not referenced: a listener that registers another under this name can make the
    // vector move its elements.
    std::shared_ptr<QFEventListener> rec = (*list)[i];
    if (rec->isCall) continue;
    // Marked before the call, so a nested dispatch of the same name from inside the callback skips
    // it.
    if (rec->bOnce) rec->isCall = true;
    if (rec->callBack) {
      QFEventCallBackPtr cb = rec->callBack;
      cb->onCall(uEvent);
      called = true;
    }
    // Checked after the call, so an event that arrives already stopped still reaches its first
    // listener.
    if (uEvent.isStopDispacth) break;
  }
  // Built from the walked list, so listeners added during the dispatch are kept.
  auto rebuilt = std::make_shared<List>();
  for (auto& rec : *list)
    if (!rec->isCall) rebuilt->push_back(rec);
  if (rebuilt->empty())
    eventTable.erase(uEvent.eventName);
  else
    eventTable[uEvent.eventName] = rebuilt;
  return called;
}

platform::Json QFSDKEventDispatcher::dispatchWithReturn(const std::string& type, platform::Json data) {
  QFEvent e(type, std::move(data));
  // Null also comes back when listeners ran but none set a value.
  if (!executeEvent(e)) return nullptr;
  return e.getReturnValue();
}

bool QFSDKEventDispatcher::removeEventListener(const std::string& eventName, const QFEventCallBackPtr& listener) {
  auto it = eventTable.find(eventName);
  if (it == eventTable.end() || !it->second || it->second->empty()) return false;
  auto& list = *it->second;
  for (auto r = list.begin(); r != list.end(); ++r) {
    if ((*r)->callBack == listener) {
      list.erase(r);
      break;
    }
  }
  if (list.empty()) eventTable.erase(it);
  return true;
}

bool QFSDKEventDispatcher::removeEvent(const std::string& eventName) { return eventTable.erase(eventName) > 0; }

bool QFSDKEventDispatcher::hasEvent(const std::string& eventName) const { return eventTable.count(eventName) > 0; }

int QFSDKEventDispatcher::listenerCount(const std::string& eventName) const {
  auto it = eventTable.find(eventName);
  // Includes once-listeners that have run while their dispatch is still going on.
  return it == eventTable.end() || !it->second ? 0 : static_cast<int>(it->second->size());
}

}  // namespace QFSDK::Event
