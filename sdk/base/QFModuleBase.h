// Base of everything the SDK manager creates by name: a module reports when its own start is
// done (configSuccess), and continuations queued with OnInitWithAction run from then on.
// Creation is two-phase: construct, then create() runs the module's start (a constructor cannot
// reach the derived class's overrides).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/event/QFEvent.h"

namespace QFSDK::Base {

class QFModuleBase : public std::enable_shared_from_this<QFModuleBase> {
 public:
  static constexpr const char* TAG = "QFModuleBase";

  virtual ~QFModuleBase() = default;

  // The module's full class name, "QFSDK.Modules.<N>.<N>" for SDK modules.
  virtual std::string fullName() const = 0;
  // The last part of the full name.
  std::string shortName() const;

  // The second phase of construction: logs the full name and runs InitModule().
  void create();

  bool configSuccess() const { return configSuccess_; }
  // Once true it stays true; the first true runs OnInitModule() and then every queued continuation.
  void setConfigSuccess(bool value);
  // Runs now when configured, else when configSuccess becomes true.
  void OnInitWithAction(std::function<void()> action);
  // Takes the module's handlers off the SDK event bus (a second start replaces the modules).
  void removeListeners();

 protected:
  QFModuleBase() = default;
  virtual void InitModule() = 0;
  virtual void OnInitModule() = 0;

  // Listens on the SDK event bus; the handler is skipped once the module is gone.
  void AddListener(const std::string& eventName, int priority, Event::QFEvent::CallBack callBack);

 private:
  bool configSuccess_ = false;
  std::vector<std::function<void()>> initActionList;
  std::vector<std::pair<std::string, Event::QFEventCallBackPtr>> listeners_;
};

}  // namespace QFSDK::Base
