// The main menu's gift-code button: a notice dot while the event sign-in can be signed today and
// the event window is open. Its click is bound by the main menu.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/IEventListener.h"
#include "platform/ui/GButton.h"

namespace platform::ui {
class GLoader;
}

class CustomBtnCdkey : public platform::ui::GButton, public IEventListener {
 public:
  static constexpr const char* URL = "ui://main/CustomBtnCdkey";
  static constexpr int64_t oneDayTime = 86400;

  // The event sign-in record and the first second after the event (local whole seconds); filled
  // by the event sign-in manager. Unfilled: no sign-in yet and an event still running.
  struct SigninState {
    int count = 0;
    int64_t lastTime = 0;
  };
  static inline std::function<SigninState()> readSignin;
  static inline std::function<int64_t()> endSecond;

  void constructFromResource() override;
  void onUpdate() override;
  // The dot: hidden while today is signed, once seven days are, or once the event is over.
  void updatenoticeVis();
  bool isListenerValid() override { return !isDisposed(); }

  SigninState signinData;
  platform::ui::GLoader* notice = nullptr;
};
