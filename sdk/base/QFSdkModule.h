// Base of the SDK modules named in the package configuration's module list: offers itself as the
// storage delegate when it implements the storage interface, then runs its own start.
#pragma once

#include <string>

#include "sdk/base/QFModuleBase.h"

namespace QFSDK::Base {

class QFSdkModule : public QFModuleBase {
 public:
  static constexpr const char* TAG = "QFSdkModule";

  // The ad-owner type the module supplies; empty for modules without ads.
  virtual std::string getAdvMainType() const { return {}; }

 protected:
  void InitModule() override;
  // The module's own start; the base finishes at once. Modules with asynchronous work override
  // it and set configSuccess when done.
  virtual void InitSDKModule();
};

}  // namespace QFSDK::Base
