// A scene run by the Director: its loading task (or none), then onEnter with the run's parameter;
// onExit before the next scene loads, then dispose. A scene is a bus listener whose
// registrations end when it is disposed.
#pragma once

#include <any>
#include <memory>

#include "framework/app/TaskManager.h"
#include "framework/core/IEventListener.h"

class SceneBase : public IEventListener {
 public:
  virtual ~SceneBase() = default;
  // The task run before entry; null when the scene needs none.
  virtual std::shared_ptr<TaskManager> getTaskManager() { return nullptr; }
  virtual void onEnter(const std::any& param) { (void)param; }
  virtual void onExit() {}
  virtual void dispose() { disposed_ = true; }
  bool isListenerValid() override { return !disposed_; }
  bool isDisposed() const { return disposed_; }

 private:
  bool disposed_ = false;
};
