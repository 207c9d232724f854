/*
 * Keeps two tables of makers by name and calls the matching one to build an owner or an ad object.
 */
#include "sdk/base/ad/QFAdvRegistry.h"

namespace QFSDK::Base::Ad {

std::map<std::string, QFAdvRegistry::OwnerMaker>& QFAdvRegistry::owners() {
  // Built on the first call, so registration works however early it runs.
  static std::map<std::string, OwnerMaker> t;
  return t;
}

std::map<std::string, QFAdvRegistry::ObjectMaker>& QFAdvRegistry::objects() {
  static std::map<std::string, ObjectMaker> t;
  return t;
}

std::shared_ptr<QFAdvBase> QFAdvRegistry::makeOwner(const std::string& name) {
  auto it = owners().find(name);
  return it == owners().end() ? nullptr : it->second();
}

std::shared_ptr<QFAdvObjectBase> QFAdvRegistry::makeObject(const std::string& className, const std::string& arg,
                                                           QFAdvEnum::LoadType loadType) {
  auto it = objects().find(className);
  return it == objects().end() ? nullptr : it->second(arg, loadType);
}

std::string QFAdvRegistry::simpleName(const std::string& className) {
  // "a.b.Video" gives "Video", a name without a dot comes back whole, and one ending in a dot
  // gives an empty string.
  auto dot = className.rfind('.');
  return dot == std::string::npos ? className : className.substr(dot + 1);
}

}  // namespace QFSDK::Base::Ad
