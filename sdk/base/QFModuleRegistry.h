// The SDK module classes this program holds, by short name ("QFModuleCDK" stands for the class
// "QFSDK.Modules.QFModuleCDK.QFModuleCDK"). Module classes register themselves; a module list
// from outside (a downloaded package configuration) may only name registered modules.
#pragma once

#include <string>
#include <vector>

namespace QFSDK::Base {

class QFModuleRegistry {
 public:
  static void add(const std::string& shortName);
  static bool contains(const std::string& shortName);
  static std::vector<std::string> names();
  // "QFSDK.Modules." + N + "." + N
  static std::string fullName(const std::string& shortName);
};

}  // namespace QFSDK::Base
