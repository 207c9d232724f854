/*
 * Routes text messages to handlers kept in one map under (object name, method). send() touches no
 * shared table: it only posts a job, and deliver() then looks the handler up on the main thread,
 * so a target added or removed in between counts. Handlers tied to an owner are dropped lazily,
 * when has() next finds the owner gone.
 */
#include "platform/scene/MessageTargets.h"

#include <map>
#include <utility>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
struct Target {
  int id = 0;
  MessageTargets::Handler handler;
  bool owned = false;
  Ptr<Object> owner;
};

struct TargetState {
  std::map<std::pair<std::string, std::string>, Target> targets;
  int nextId = 1;
};

TargetState& state() {
  static TargetState s;
  static bool registered = [] {
    registerResetHook("message targets", [] { s.targets.clear(); });
    return true;
  }();
  (void)registered;
  return s;
}
}  // namespace

int MessageTargets::add(const std::string& objectName, const std::string& method, Handler handler, Ptr<Object> owner) {
  auto& s = state();
  Target t;
  t.id = s.nextId++;
  t.handler = std::move(handler);
  // Recorded apart, since an empty owner pointer alone can't tell "had no owner" from "owner
  // destroyed".
  t.owned = static_cast<bool>(owner);
  t.owner = owner;
  // Overwrites the pair's earlier entry along with its id, so remove() with the old id finds
  // nothing and leaves the new handler alone.
  s.targets[{objectName, method}] = std::move(t);
  return s.nextId - 1;
}

void MessageTargets::remove(int id) {
  auto& m = state().targets;
  for (auto it = m.begin(); it != m.end(); ++it)
    if (it->second.id == id) {
      m.erase(it);
      return;
    }
}

void MessageTargets::remove(const std::string& objectName, const std::string& method) {
  state().targets.erase({objectName, method});
}

bool MessageTargets::has(const std::string& objectName, const std::string& method) {
  auto& m = state().targets;
  auto it = m.find({objectName, method});
  if (it == m.end()) return false;
  if (it->second.owned && !it->second.owner) {
    m.erase(it);
    return false;
  }
  return true;
}

void MessageTargets::send(const std::string& objectName, const std::string& method, const std::string& text) {
  // Captures copies of the strings, as the caller's may be gone when the job runs.
  Frame::postToMainThread([objectName, method, text] { deliver(objectName, method, text); });
}

bool MessageTargets::deliver(const std::string& objectName, const std::string& method, const std::string& text) {
  if (!has(objectName, method)) {
    log::warning(fmt::format("message to {}.{} dropped: no such target", objectName, method));
    return false;
  }
  // Copy: the handler may replace or remove itself.
  Handler h = state().targets.at({objectName, method}).handler;
  try {
    if (h) h(text);
  } catch (const std::exception& e) {
    log::error(fmt::format("message to {}.{} failed: {}", objectName, method, e.what()));
  }
  return true;
}

}  // namespace platform
