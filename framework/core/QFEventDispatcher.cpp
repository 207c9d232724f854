/*
 * Keeps a linked list of registrations per event id and walks it to call handlers. Immediate
 * dispatch goes straight to deliver, while queued messages wait until Update hands them to the
 * same walk. Removal only flags a node; deliver unlinks it later, so handlers may register, remove
 * and dispatch while a walk is under way. The static functions at the end forward to a single
 * synchronous instance, which takes no locks.
 */
#include "framework/core/QFEventDispatcher.h"

#include <exception>
#include <optional>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
template <class M>
std::optional<std::unique_lock<M>> lockIf(bool locked, M& m) {
  // An empty optional leaves the mutex untouched; otherwise the returned lock is held until the
  // caller's guard leaves its scope.
  if (!locked) return std::nullopt;
  return std::unique_lock<M>(m);
}

bool listenerValid(const QFEventDispatcher::EventNode& node) {
  // The lifetime is tested before the virtual call because listener is a raw pointer that may
  // already dangle once its owner is gone.
  if (!node.listener || node.lifetime.expired()) return false;
  return node.listener->isListenerValid();
}
}  // namespace

void QFEventDispatcher::Dispatcher::RegisterEvent(std::string_view eventId, IEventListener* listener,
                                                  IEventHander handler) {
  if (!listener) {
    platform::log::errorf("QFEventDispatcher: registration for \"{}\" without a listener ignored", eventId);
    return;
  }
  auto guard = lockIf(!isSync, listenersLock_);
  // Hash is transparent, so the lookup takes the string_view directly and a std::string is built
  // only for a new id.
  auto it = m_EventListeners.find(eventId);
  if (it == m_EventListeners.end()) it = m_EventListeners.emplace(std::string(eventId), EventList{}).first;
  EventList& list = it->second;
  auto node = std::make_shared<EventNode>();
  node->listener = listener;
  node->lifetime = listener->listenerLifetime();
  node->handler = std::make_shared<IEventHander>(std::move(handler));
  // Ownership runs forward through next, while prev and last are plain pointers, so the list has
  // no reference cycle. Appending during a delivery of the same id is allowed: the walk reads next
  // after the handler returns and so reaches the new node in that same pass.
  node->prev = list.last;
  if (list.last)
    list.last->next = node;
  else
    list.first = node;
  list.last = node.get();
  ++list.count;
}

void QFEventDispatcher::Dispatcher::RemoveEvent(IEventListener* listener) {
  if (!listener) return;
  auto guard = lockIf(!isSync, listenersLock_);
  for (auto& [id, list] : m_EventListeners) {
    for (EventNode* n = list.first.get(); n; n = n->next.get()) {
      if (n->listener == listener) {
        // The node stays linked and counted until a delivery of its id reaches it, since a walk
        // may be standing on it right now.
        n->stoped = true;
        break;
      }
    }
  }
}

// Takes a node out of its list but leaves node->next set. The caller must hold its own shared_ptr,
// because relinking the neighbours drops the list's owning reference.
void QFEventDispatcher::Dispatcher::unlink(EventList& list, const std::shared_ptr<EventNode>& node) {
  node->stoped = true;
  node->listener = nullptr;
  node->handler.reset();
  node->linked = false;
  if (node->prev)
    node->prev->next = node->next;
  else
    list.first = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    list.last = node->prev;
  node->prev = nullptr;
  --list.count;
}

void QFEventDispatcher::Dispatcher::deliver(std::string_view eventId, const std::any& data) {
  // The mutex is recursive and stays held while handlers run, so in locked mode a handler can
  // register or dispatch again on the same thread.
  auto guard = lockIf(!isSync, listenersLock_);
  auto it = m_EventListeners.find(eventId);
  if (it == m_EventListeners.end()) return;
  EventList& list = it->second;  // map nodes are stable: handlers may register new ids meanwhile
  try {
    // This owning copy keeps the current node alive even if a nested delivery unlinks it.
    std::shared_ptr<EventNode> node = list.first;
    while (node) {
      if (!node->linked) {  // unlinked by a nested delivery while we stood on it
        node = node->next;
        continue;
      }
      if (node->stoped || !listenerValid(*node)) {
        // The successor is saved first, then the dead node is removed; with A, B, C and B stopped,
        // the walk goes from A to C and the count drops from 3 to 2.
        std::shared_ptr<EventNode> next = node->next;
        unlink(list, node);
        node = std::move(next);
        continue;
      }
      std::shared_ptr<IEventHander> handler = node->handler;
      if (handler && *handler) (*handler)(data);
      node = node->next;
    }
  } catch (const std::exception& e) {
    platform::log::errorf("QFEventDispatcher: handler of \"{}\" failed: {}", eventId, e.what());
  } catch (...) {
    platform::log::errorf("QFEventDispatcher: handler of \"{}\" failed: unknown exception", eventId);
  }
}

void QFEventDispatcher::Dispatcher::DispatchEventImm(std::string_view eventId, const std::any& data) {
  deliver(eventId, data);
}

void QFEventDispatcher::Dispatcher::DispatchEvent(std::string_view eventId, std::any data) {
  auto guard = lockIf(!isSync, m_LockObject);
  // The id is copied into the message because the caller's string_view may not live until the
  // drain.
  m_Events.enqueue(Message{std::string(eventId), std::move(data)});
}

void QFEventDispatcher::Dispatcher::Update() {
  {
    auto guard = lockIf(!isSync, m_LockObject);
    // Swapping under the lock gives the drain its own queue, so handlers run without m_LockObject
    // held and can queue further messages into m_Events.
    std::swap(m_Events, m_EventsMid);
  }
  while (m_EventsMid.size() > 0) {
    // The message is moved out before delivery. As deliver catches what handlers throw, one
    // failure does not stop the messages behind it.
    Message m = m_EventsMid.dequeue();
    deliver(m.first, m.second);
  }
}

int QFEventDispatcher::Dispatcher::registrationCount(std::string_view eventId) const {
  auto guard = lockIf(!isSync, listenersLock_);
  auto it = m_EventListeners.find(eventId);
  return it == m_EventListeners.end() ? 0 : it->second.count;
}

void QFEventDispatcher::Dispatcher::clear() {
  auto guard = lockIf(!isSync, listenersLock_);
  for (auto& [id, list] : m_EventListeners) {
    // Break the forward chain node by node so long lists do not free recursively.
    std::shared_ptr<EventNode> n = std::move(list.first);
    while (n) n = std::move(n->next);
  }
  m_EventListeners.clear();
  m_Events.clear();
  m_EventsMid.clear();
}

QFEventDispatcher::Dispatcher& QFEventDispatcher::dispatcher() {
  // The lambda runs once, on first use, so the reset hook is registered once. The hook empties the
  // instance instead of replacing it, which keeps references to it valid.
  static Dispatcher* instance = [] {
    static Dispatcher d(true);
    platform::registerResetHook("QFEventDispatcher", [] { d.clear(); });
    return &d;
  }();
  return *instance;
}

void QFEventDispatcher::RegisterEvent(std::string_view eventId, IEventListener* listener, IEventHander handler) {
  dispatcher().RegisterEvent(eventId, listener, std::move(handler));
}

void QFEventDispatcher::RegisterCommonEvent(std::string_view eventId, IEventHander handler) {
  Dispatcher& d = dispatcher();
  // The dispatcher's own Instance stands in as listener, so common handlers need no listener from
  // the caller.
  d.RegisterEvent(eventId, &d.Instance, std::move(handler));
}

void QFEventDispatcher::RemoveEvent(IEventListener* listener) { dispatcher().RemoveEvent(listener); }

// As with other listeners, one call stops at most one common registration per id, the oldest still
// linked.
void QFEventDispatcher::RemoveCommonEvent() {
  Dispatcher& d = dispatcher();
  d.RemoveEvent(&d.Instance);
}

void QFEventDispatcher::DispatchEventImm(std::string_view eventId, const std::any& data) {
  dispatcher().DispatchEventImm(eventId, data);
}

void QFEventDispatcher::DispatchEvent(std::string_view eventId, std::any data) {
  dispatcher().DispatchEvent(eventId, std::move(data));
}

void QFEventDispatcher::Update() { dispatcher().Update(); }
