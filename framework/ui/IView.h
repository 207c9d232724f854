// What every object built from a UI item offers: its source URL, the binding of its exported
// children, its creation hook.
#pragma once

#include <string>

namespace platform::ui {
class GComponent;
}

class IView {
 public:
  virtual ~IView() = default;
  virtual std::string getSourceName() = 0;
  // Binds the exported children (the binding is the effect; nothing is returned).
  virtual void getExportNodeNames() = 0;
  virtual void onCreate() = 0;
  virtual IView* bindObject(platform::ui::GComponent* component) = 0;
};
