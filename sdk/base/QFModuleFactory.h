// The module classes the SDK manager can create, by full class name ("QFSDK.Modules.N.N").
// Looking a name up and creating the instance are separate steps, so the manager can order the
// classes before any of them runs. Every class listed here is also known to QFModuleRegistry,
// which vets module lists from outside.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "sdk/base/QFSdkModule.h"

namespace QFSDK::Base {

class QFModuleFactory {
 public:
  struct Entry {
    std::string fullName;
    std::string shortName;
    bool isSdkModule = false;
    // Constructs only; the caller runs create().
    std::function<std::shared_ptr<QFModuleBase>()> make;
  };

  // "QFSDK.Modules." + name + "." + name
  static std::string fullNameOf(const std::string& moduleName);

  // The registered class, or null.
  static const Entry* find(const std::string& fullName);

  template <class T>
  static void add(const std::string& fullName) {
    static_assert(std::is_base_of_v<QFModuleBase, T>);
    Entry e;
    e.fullName = fullName;
    auto dot = fullName.rfind('.');
    e.shortName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    e.isSdkModule = std::is_base_of_v<QFSdkModule, T>;
    e.make = [] { return std::static_pointer_cast<QFModuleBase>(std::make_shared<T>()); };
    table()[fullName] = std::move(e);
  }
  // Tests take their own classes out again.
  static void remove(const std::string& fullName);
  // Makes sure the program's own modules are listed (and registered by name).
  static void ensureListed() { table(); }

 private:
  static std::map<std::string, Entry>& table();
};

}  // namespace QFSDK::Base
