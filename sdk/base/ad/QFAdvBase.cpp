/*
 * Files ad objects by class and placement and sets them up when the module is configured. An
 * object filed before that waits for OnInitModule; one filed later is set up by bindSubAdvObject
 * itself, so the order of filing and configuring does not matter.
 */
#include "sdk/base/ad/QFAdvBase.h"

namespace QFSDK::Base::Ad {

void QFAdvBase::bindSubAdvObject(const std::shared_ptr<QFAdvObjectBase>& advObject) {
  if (!advObject) return;
  if (findAdvObject(advObject->typeName(), advObject->arg())) return;
  const std::string& type = advObject->typeName();
  ObjectsOfType* objects = nullptr;
  for (auto& [name, filed] : bindAdvObjectCache_)
    if (name == type) objects = &filed;
  if (!objects) objects = &bindAdvObjectCache_.emplace_back(type, ObjectsOfType{}).second;
  objects->emplace_back(advObject->arg(), advObject);
  // Not reached for a duplicate, so a dropped object is not set up here.
  if (configSuccess()) advObject->setAdBaseConfigSuccess(true);
}

void QFAdvBase::OnInitModule() {
  // initAdv may file further objects: walk a copy.
  ObjectCache filed = bindAdvObjectCache_;
  for (auto& [type, objects] : filed)
    for (auto& [arg, object] : objects) object->setAdBaseConfigSuccess(true);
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
