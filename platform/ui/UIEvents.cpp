/*
 * Keeps the handlers of one event in a flat list, where add gives out rising ids that clear does
 * not reset, so call can tell by id whether a handler from its copy is still registered.
 */
#include "platform/ui/UIEvents.h"

#include <algorithm>

namespace platform::ui {

int EventListener::add(EventCallback cb) {
  int id = nextId_++;
  entries_.push_back({id, std::make_shared<EventCallback>(std::move(cb))});
  return id;
}

// Wrapped to take and ignore the context, so the list holds a single handler type.
int EventListener::add(EventCallback0 cb) {
  return add(EventCallback([cb = std::move(cb)](EventContext&) { cb(); }));
}

int EventListener::set(EventCallback cb) {
  clear();
  return add(std::move(cb));
}

int EventListener::set(EventCallback0 cb) {
  clear();
  return add(std::move(cb));
}

void EventListener::remove(int id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void EventListener::clear() { entries_.clear(); }

void EventListener::call(EventContext& ctx) {
  if (entries_.empty()) return;
  // Snapshot: handlers may add or remove handlers (or dispose the sender) while we run.
  auto snapshot = entries_;
  for (auto& e : snapshot) {
    bool stillThere = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; });
    if (!stillThere) continue;
    (*e.cb)(ctx);
  }
}

}  // namespace platform::ui
