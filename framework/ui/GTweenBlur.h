// The screen blur: a tween component on a camera whose image is copied to the screen through a
// radial-blur material. Each tween update with factor f sets `value` = from + (to - from) x f,
// which becomes the material's "_Factor"; SetCenter moves the blur's centre ("_StartX",
// "_StartY", 0..1 across the camera's image from its lower left). It is attached in scene data;
// while it is disabled the camera draws as it always does.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"

class GTweenBlur : public platform::Component {
 public:
  static constexpr const char* kFactor = "_Factor";
  static constexpr const char* kStartX = "_StartX";
  static constexpr const char* kStartY = "_StartY";

  GTweenBlur();

  // The blur material; a radial-blur material of its own until one is set.
  std::shared_ptr<platform::Material> _Material;
  float startX = 0.5f;
  float startY = 0.5f;
  float from = 0.03f;
  float to = 0.03f;
  float value = 0.03f;
  // The tween: seconds from `from` to `to`, played each time the component is enabled (0: at `to`
  // at once); once it ends, only onTweenUpdate changes the value.
  float duration = 0;

  void SetCenter(float centerX, float centerY);
  // One tween update with factor f (0 .. 1).
  void onTweenUpdate(float factor);
  // The tween's factor now.
  float factor() const { return factor_; }

  // "startX", "startY", "from", "to", "value", "duration".
  void setFields(const nlohmann::ordered_json& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update(float dt) override;

 private:
  void attach(bool on);
  std::string m_FactorID, m_StartXID, m_StartYID;
  float elapsed_ = 0;
  float factor_ = 0;
  bool running_ = false;
};
