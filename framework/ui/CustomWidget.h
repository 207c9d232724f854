// The shared body of the widget bases: a program class the UI package builds wherever an item
// registered for it occurs (RegisterFui). After the package's own build (which also applies the
// language page) the widget binds its exported children and runs onCreate. A binding that fails
// is logged with the missing child's name and leaves the widget unbound: onCreate does not run.
#pragma once

#include <any>
#include <string>

#include "framework/core/IEventListener.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GComponent.h"

template <class Base>
class CustomWidget : public Base, public IEventListener {
 public:
  // The context is accepted and ignored (the UI package builds widgets without one).
  explicit CustomWidget(std::any /*context*/ = {}) {}

  void constructFromResource() override {
    Base::constructFromResource();
    bound_ = ExportViewTool::tryBind(this->resourceURL(), [this] { getExportNodeNames(); });
    if (bound_) onCreate();
  }

  // The widget's item URL.
  virtual std::string getSourceName() { throw NotImplementedError("getSourceName"); }
  // Finds and stores the exported children (ExportViewTool helpers); throws BindError when a
  // required one is missing.
  virtual void getExportNodeNames() { throw NotImplementedError("getExportNodeNames"); }
  virtual void onCreate() {}

  CustomWidget* bindObject(platform::ui::GComponent* /*component*/) {
    getExportNodeNames();
    return this;
  }
  bool isListenerValid() override { return !this->isDisposed(); }
  // False when the last build's binding failed.
  bool exportsBound() const { return bound_; }

 private:
  bool bound_ = false;
};
