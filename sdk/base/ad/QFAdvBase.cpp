#include "sdk/base/ad/QFAdvBase.h"

namespace QFSDK::Base::Ad {

void QFAdvBase::bindSubAdvObject(const std::shared_ptr<QFAdvObjectBase>& advObject) {
  if (!advObject) return;
  const std::string& type = advObject->typeName();
  for (auto& [name, objects] : bindAdvObjectCache_) {
    if (name != type) continue;
    for (auto& entry : objects)
      if (entry.first == advObject->arg()) return;
    objects.emplace_back(advObject->arg(), advObject);
    return;
  }
  bindAdvObjectCache_.push_back({type, ObjectsOfType{{advObject->arg(), advObject}}});
}

std::shared_ptr<QFAdvObjectBase> QFAdvBase::findAdvObject(const std::string& typeName, const std::string& arg) const {
  for (auto& [name, objects] : bindAdvObjectCache_) {
    if (name != typeName) continue;
    for (auto& entry : objects)
      if (entry.first == arg) return entry.second;
  }
  return nullptr;
}

}  // namespace QFSDK::Base::Ad
