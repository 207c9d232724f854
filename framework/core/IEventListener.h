// Receivers of bus messages. A registration is delivered to only while its listener says it is
// valid; a listener that is destroyed counts as invalid without being asked, so owners that
// forget to unregister cannot be called after their end.
#pragma once

#include <memory>

class IEventListener {
 public:
  IEventListener() : alive_(std::make_shared<char>(0)) {}
  // A copy is a new listener with registrations of its own.
  IEventListener(const IEventListener&) : alive_(std::make_shared<char>(0)) {}
  IEventListener& operator=(const IEventListener&) { return *this; }
  virtual ~IEventListener() = default;

  virtual bool isListenerValid() = 0;

  // Expires when the listener is destroyed; the dispatcher checks it before any call.
  std::weak_ptr<void> listenerLifetime() const { return alive_; }

 private:
  std::shared_ptr<char> alive_;
};

// The listener of registrations that have no owner: always valid.
class CommonLisener final : public IEventListener {
 public:
  bool isListenerValid() override { return true; }
};
