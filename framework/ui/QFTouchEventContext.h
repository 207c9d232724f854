// The touch record that ToolsUI.registerTouch hands to a screen: which event this call is about
// (only one of the b... flags is set during a call, bTouch while a finger is down) and where.
#pragma once

#include <functional>

#include "platform/core/Math.h"

struct QFTouchEventContext {
  bool bBegin = false;
  bool bMove = false;
  bool bCancel = false;  // released outside the node
  bool bEnd = false;     // released inside the node
  bool bClick = false;
  platform::Vector2 curPos;    // global position of the latest event
  platform::Vector2 startPos;  // global position of the touch start
  bool bTouch = false;
};

using QFTouchCallback = std::function<void(QFTouchEventContext&)>;
using QFCheckFunFunction = std::function<bool()>;
