// Scene components kept for developers' test scenes: nothing in the game adds them, but prefabs
// and scenes may name them, so they are registered by name (the composition's component table).
// Their log lines carry the engine's frame count.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace platform {
class Transform;
}

// Logs its life events, each update and late update only the first time after a start or an
// enable, and its contacts.
class TestMono : public platform::Component {
 public:
  static constexpr const char* kAwake = "-- awake ";
  static constexpr const char* kEnable = "-- enable ";
  static constexpr const char* kDisable = "-- disable ";
  static constexpr const char* kStart = "-- start ";
  static constexpr const char* kUpdate = "-- update ";
  static constexpr const char* kLateUpdate = "-- late update ";

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update(float dt) override;
  void lateUpdate(float dt) override;
  void onTriggerEnter2D(platform::physics::Collider2D* other) override;
  void onTriggerExit2D(platform::physics::Collider2D* other) override;
  void onCollisionEnter2D(const platform::physics::Collision2D& collision) override;
  void onCollisionExit2D(const platform::physics::Collision2D& collision) override;

  bool isUpdate = false;
  bool isLateUpdate = false;
};

// Adds a TestMono to `test` (else to its own object); `refresh` switches `test` on or off once.
class TestTools : public platform::Component {
 public:
  static constexpr const char* kClickStart = "-- click start ";
  static constexpr const char* kClickEnd = "-- click end ";

  void awake() override;
  void update(float dt) override;
  // "dis" and "refresh" (the test object is set by code).
  void setFields(const nlohmann::ordered_json& fields) override;

  float dis = 0.3f;
  bool refresh = false;
  platform::Ptr<platform::GameObject> test;
};

// An editor helper: logs the angle between two targets on every change of its fields, only in
// the engine's editor; nothing in a running game.
class TestRot : public platform::Component {
 public:
  static constexpr const char* kSeparator = "----~~~";

  // The editor's field-change hook.
  void onValidate();
  // What onValidate logs, in order.
  std::vector<std::string> validateLines() const;

  platform::Ptr<platform::Transform> target1;
  platform::Ptr<platform::Transform> target2;
  bool toggle = false;
};

// Empty: it stands in a scene only to be added by MainTest.
class Tessar2JavaScript : public platform::Component {};

// Adds a Tessar2JavaScript to its object; StartGame (nothing calls it) loads a model after 3 s.
class MainTest : public platform::Component {
 public:
  static constexpr const char* kTimeOut = "---> time out";
  static constexpr const char* kLoaded = "loaded suc";
  static constexpr const char* kLoadFailed = "loaded fail";
  static constexpr const char* kModelPath = "Assets/Res/Model/Sphere";
  static constexpr const char* kTemplateExtension = ".prefab";
  static constexpr float kWaitSeconds = 3;

  void awake() override;
  void StartGame();

 private:
  platform::Routine startGame();
};
