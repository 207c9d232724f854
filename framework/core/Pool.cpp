#include "framework/core/Pool.h"

#include "platform/core/Frame.h"

Pool& Pool::Inst() {
  static Pool& inst = []() -> Pool& {
    static Pool p;
    platform::registerResetHook("Pool", [] { Pool::resetForTests(); });
    return p;
  }();
  return inst;
}

// Emptied in place, so references to Inst() stay valid.
void Pool::resetForTests() { Inst() = Pool(); }

size_t Pool::countOf(const std::string& key) const {
  auto it = _keyed.find(key);
  return it == _keyed.end() ? 0 : it->second.size();
}
