// The one process-wide message bus. Code announces a change by a string id and an optional
// std::any payload, delivered at once (DispatchEventImm) or at the next drain (DispatchEvent,
// drained once per frame by the entry component through Update). Handlers of one id run in
// registration order; stopped and invalid registrations are unlinked when a delivery of their id
// reaches them. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "framework/core/GQueue.h"
#include "framework/core/IEventListener.h"

// Gets the payload (empty for none).
using IEventHander = std::function<void(const std::any&)>;

class QFEventDispatcher {
 public:
  struct EventNode {
    bool stoped = false;
    IEventListener* listener = nullptr;
    std::weak_ptr<void> lifetime;
    // Shared so that a handler cleared while it runs (its node unlinked by a nested delivery)
    // stays alive until it returns.
    std::shared_ptr<IEventHander> handler;
    // Unlinked nodes keep their successor, so a walk standing on one can go on.
    std::shared_ptr<EventNode> next;
    EventNode* prev = nullptr;
    bool linked = true;
  };

  // Doubly linked registrations of one id, oldest first.
  struct EventList {
    std::shared_ptr<EventNode> first;
    EventNode* last = nullptr;
    int count = 0;
  };

  class Dispatcher {
   public:
    // The global instance is synchronous; the locked mode guards the map and the queues.
    explicit Dispatcher(bool sync = true) : isSync(sync) {}

    void RegisterEvent(std::string_view eventId, IEventListener* listener, IEventHander handler);
    void RemoveEvent(IEventListener* listener);
    void DispatchEventImm(std::string_view eventId, const std::any& data = {});
    void DispatchEvent(std::string_view eventId, std::any data = {});
    void Update();

    // Registrations still linked under an id (stopped ones included until unlinked).
    int registrationCount(std::string_view eventId) const;
    int queuedCount() const { return m_Events.size(); }
    void clear();

    CommonLisener Instance;

   private:
    struct Hash {
      using is_transparent = void;
      size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Message = std::pair<std::string, std::any>;

    void deliver(std::string_view eventId, const std::any& data);
    static void unlink(EventList& list, const std::shared_ptr<EventNode>& node);

    std::mutex m_LockObject;
    GQueue<Message> m_Events;
    GQueue<Message> m_EventsMid;
    std::unordered_map<std::string, EventList, Hash, std::equal_to<>> m_EventListeners;
    mutable std::recursive_mutex listenersLock_;
    bool isSync;
  };

  // Appends a registration; the same listener and handler registered twice are called twice.
  // A null listener is refused with an error line.
  static void RegisterEvent(std::string_view eventId, IEventListener* listener, IEventHander handler);
  // A registration that lasts for the life of the process.
  static void RegisterCommonEvent(std::string_view eventId, IEventHander handler);
  // Stops the oldest registration of `listener` under every id.
  static void RemoveEvent(IEventListener* listener);
  static void RemoveCommonEvent();
  // Delivers before returning; a throwing handler is logged and ends this message's delivery.
  static void DispatchEventImm(std::string_view eventId, const std::any& data = {});
  // Queues for the next drain.
  static void DispatchEvent(std::string_view eventId, std::any data = {});
  // Drains the messages queued before this call; those queued meanwhile wait for the next one.
  static void Update();

  static Dispatcher& dispatcher();
};
