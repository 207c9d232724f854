// UI events: a listener list per event type on every UI object, and the context a handler
// receives. Touch events bubble from the deepest hit object to the root; a handler may stop the
// bubbling or capture the touch (it then hears move and end even after the finger left it).
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class GObject;

// Event type names.
inline constexpr const char* kEventClick = "onClick";
inline constexpr const char* kEventTouchBegin = "onTouchBegin";
inline constexpr const char* kEventTouchMove = "onTouchMove";
inline constexpr const char* kEventTouchEnd = "onTouchEnd";
inline constexpr const char* kEventRollOver = "onRollOver";
inline constexpr const char* kEventRollOut = "onRollOut";
inline constexpr const char* kEventChanged = "onChanged";
inline constexpr const char* kEventPlayEnd = "onPlayEnd";
inline constexpr const char* kEventClickItem = "onClickItem";
inline constexpr const char* kEventSubmit = "onSubmit";

// Pointer data of a touch event, in root (design) coordinates.
struct InputEvent {
  float x = 0;
  float y = 0;
  int touchId = 0;
};

class EventContext {
 public:
  std::string type;
  // The object whose listener runs now, and the object the event started at. Valid during the call.
  GObject* sender = nullptr;
  GObject* initiator = nullptr;
  InputEvent inputEvent;
  std::any data;

  void stopPropagation() { stopped_ = true; }
  bool isPropagationStopped() const { return stopped_; }
  // Touch begin only: the sender keeps hearing move and end of this touch wherever the finger goes.
  void captureTouch() { captureRequested_ = true; }
  bool captureRequested() const { return captureRequested_; }
  void clearCaptureRequest() { captureRequested_ = false; }

 private:
  bool stopped_ = false;
  bool captureRequested_ = false;
};

using EventCallback = std::function<void(EventContext&)>;
using EventCallback0 = std::function<void()>;

// Handlers of one event type, called in the order added; adding or removing during a call is
// safe (a handler removed meanwhile is not called, one added meanwhile waits for the next event).
class EventListener {
 public:
  int add(EventCallback cb);
  int add(EventCallback0 cb);
  // Replaces every handler by this one.
  int set(EventCallback cb);
  int set(EventCallback0 cb);
  void remove(int id);
  void clear();
  bool isEmpty() const { return entries_.empty(); }
  int count() const { return static_cast<int>(entries_.size()); }
  void call(EventContext& ctx);

 private:
  struct Entry {
    int id;
    std::shared_ptr<EventCallback> cb;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace platform::ui
