#include "framework/core/Pool.h"

#include "platform/core/Frame.h"

namespace {
std::unique_ptr<Pool>& instance() {
  static std::unique_ptr<Pool> pool = [] {
    platform::registerResetHook("Pool", [] { Pool::resetForTests(); });
    return std::make_unique<Pool>();
  }();
  return pool;
}
}  // namespace

Pool& Pool::Inst() { return *instance(); }

void Pool::resetForTests() { instance() = std::make_unique<Pool>(); }

size_t Pool::countOf(const std::string& key) const {
  auto it = _keyed.find(key);
  return it == _keyed.end() ? 0 : it->second.size();
}
