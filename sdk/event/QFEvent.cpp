/*
 * Stores a listener's answer on the event, where dispatchWithReturn() picks it up.
 */
#include "sdk/event/QFEvent.h"

namespace QFSDK::Event {

void QFEvent::setReturnValue(platform::Json value, bool bDonotStop) {
  if (value.is_null()) return;
  returnValue = std::move(value);
  if (!bDonotStop) isStopDispacth = true;
}

}  // namespace QFSDK::Event
