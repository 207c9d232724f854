#include "sdk/base/QFModuleRegistry.h"

#include <algorithm>

namespace QFSDK::Base {

namespace {
// Registrations happen once per process (from the module classes), so tests do not reset them.
std::vector<std::string>& registry() {
  static std::vector<std::string> r;
  return r;
}
}  // namespace

void QFModuleRegistry::add(const std::string& shortName) {
  if (!contains(shortName)) registry().push_back(shortName);
}

bool QFModuleRegistry::contains(const std::string& shortName) {
  auto& r = registry();
  return std::find(r.begin(), r.end(), shortName) != r.end();
}

std::vector<std::string> QFModuleRegistry::names() { return registry(); }

std::string QFModuleRegistry::fullName(const std::string& shortName) {
  return "QFSDK.Modules." + shortName + "." + shortName;
}

}  // namespace QFSDK::Base
