/*
 * Maps type names to factories in one process-wide table and makes components from it. Failures
 * come back as null with a log entry, so loading code can skip one component and go on.
 */
#include "platform/scene/ComponentRegistry.h"

#include <map>

#include "platform/core/Log.h"

namespace platform {

namespace {
std::map<std::string, ComponentRegistry::Factory>& types() {
  // Built on first use, so a registration made during static initialisation in another source file
  // still finds a working table.
  static std::map<std::string, ComponentRegistry::Factory> t;
  return t;
}
}  // namespace

void ComponentRegistry::registerType(const std::string& name, Factory factory) {
  if (!factory) return;
  auto& t = types();
  if (t.count(name)) log::warning(fmt::format("ComponentRegistry: type '{}' registered again; the new one is used", name));
  t[name] = std::move(factory);
}

bool ComponentRegistry::has(const std::string& name) { return types().count(name) > 0; }

std::shared_ptr<Component> ComponentRegistry::create(const std::string& name) {
  auto it = types().find(name);
  if (it == types().end()) {
    log::error(fmt::format("ComponentRegistry: unknown component type '{}'", name));
    return nullptr;
  }
  try {
    return it->second();
  } catch (const std::exception& e) {
    log::error(fmt::format("ComponentRegistry: making '{}' failed: {}", name, e.what()));
    return nullptr;
  }
}

std::vector<std::string> ComponentRegistry::names() {
  std::vector<std::string> out;
  // The map is sorted, so names come out alphabetically, whatever the registration order.
  for (auto& [k, v] : types()) out.push_back(k);
  return out;
}

}  // namespace platform
