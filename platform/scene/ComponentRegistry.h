// Component types by name, so that data (prefabs, scenes) can name the components it holds.
// Game modules register their types once at start; registrations live for the whole process.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

class ComponentRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Component>()>;

  // A second registration of a name replaces the first (logged).
  static void registerType(const std::string& name, Factory factory);
  template <class T>
  static void registerType(const std::string& name) {
    registerType(name, [] {
      auto c = std::make_shared<T>();
      c->setCloner(Component::clonerFor<T>());
      return std::static_pointer_cast<Component>(c);
    });
  }
  static bool has(const std::string& name);
  // A new, unattached component; null (logged) for an unknown name.
  static std::shared_ptr<Component> create(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace platform
