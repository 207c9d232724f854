// Whether this launch falls on the same calendar day as the previous one. The first manager the
// splash adds after the save record is read; mgrChannel reads the flag when it is created.
#pragma once

#include "platform/scene/Component.h"

class mSwitch : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "last_record_time";

  // Set when the component is created.
  static inline bool isOneDay = false;

  void awake() override;

  static void resetForTests();
};
