// The ad part of an ad-network module: it lists the ad-object classes it provides and owns the
// objects the ad manager makes of them, one per class and placement. The ad manager makes one
// instance of each module's owner class (QFAdvRegistry) and runs its start, which ends by
// setting configSuccess; objects are set up (initAdv) once both they are filed and the owner is
// configured, whichever comes last.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/base/QFModuleBase.h"
#include "sdk/base/ad/QFAdvObjectBase.h"

namespace QFSDK::Base::Ad {

class QFAdvBase : public QFModuleBase {
 public:
  // Objects by class name, then by placement, each in filing order.
  using ObjectsOfType = std::vector<std::pair<std::string, std::shared_ptr<QFAdvObjectBase>>>;
  using ObjectCache = std::vector<std::pair<std::string, ObjectsOfType>>;

  // Files the object under its class and placement (an object of the same class and placement
  // filed before stays and this one is dropped), and sets it up at once when configured.
  void bindSubAdvObject(const std::shared_ptr<QFAdvObjectBase>& advObject);
  // The filed object of that class and placement, or null.
  std::shared_ptr<QFAdvObjectBase> findAdvObject(const std::string& typeName, const std::string& arg) const;
  const ObjectCache& bindAdvObjectCache() const { return bindAdvObjectCache_; }

  // The ad-object class names this module provides (registered with QFAdvRegistry).
  virtual std::vector<std::string> getTypesFromAdvObject() const { return {}; }

 protected:
  // Sets up every filed object not set up yet, class by class, then by placement.
  void OnInitModule() override;

 private:
  ObjectCache bindAdvObjectCache_;
};

}  // namespace QFSDK::Base::Ad
