// The ad classes the SDK can make by name, filled by explicit registration calls (a static
// library drops self-registering objects): owner classes (QFAdvBase) under the name a module's
// getAdvMainType returns, and ad-object classes under their class name, whose last part after
// "." is the simple name templates give as "moduleName". The program's own classes are those of
// the demo network (QFModuleDemo), registered with the module list.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "sdk/base/ad/QFAdvBase.h"
#include "sdk/base/ad/QFAdvEnum.h"
#include "sdk/base/ad/QFAdvObjectBase.h"

namespace QFSDK::Base::Ad {

class QFAdvRegistry {
 public:
  using OwnerMaker = std::function<std::shared_ptr<QFAdvBase>()>;
  using ObjectMaker = std::function<std::shared_ptr<QFAdvObjectBase>(const std::string& arg, QFAdvEnum::LoadType)>;

  // T has a constructor without arguments; the caller runs create().
  template <class T>
  static void addOwner(const std::string& name) {
    static_assert(std::is_base_of_v<QFAdvBase, T>);
    owners()[name] = [] { return std::static_pointer_cast<QFAdvBase>(std::make_shared<T>()); };
  }
  // T has a constructor (arg, loadType); the object's load type follows the class's support
  // (QFAdvObjectBase::applyLoadTypeRule).
  template <class T>
  static void addObject(const std::string& className) {
    static_assert(std::is_base_of_v<QFAdvObjectBase, T>);
    objects()[className] = [className](const std::string& arg, QFAdvEnum::LoadType loadType) {
      std::shared_ptr<QFAdvObjectBase> made = std::make_shared<T>(arg, loadType);
      made->typeName_ = className;
      made->applyLoadTypeRule();
      return made;
    };
  }
  // Tests take their classes out again.
  static void removeOwner(const std::string& name) { owners().erase(name); }
  static void removeObject(const std::string& className) { objects().erase(className); }

  static bool hasOwner(const std::string& name) { return owners().count(name) != 0; }
  static bool hasObject(const std::string& className) { return objects().count(className) != 0; }
  // Null when the name is not registered.
  static std::shared_ptr<QFAdvBase> makeOwner(const std::string& name);
  static std::shared_ptr<QFAdvObjectBase> makeObject(const std::string& className, const std::string& arg,
                                                     QFAdvEnum::LoadType loadType);
  // The part after the last ".".
  static std::string simpleName(const std::string& className);

 private:
  static std::map<std::string, OwnerMaker>& owners();
  static std::map<std::string, ObjectMaker>& objects();
};

}  // namespace QFSDK::Base::Ad
