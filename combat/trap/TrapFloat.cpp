#include "combat/trap/TrapFloat.h"

#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("TrapFloat", [] { TrapFloat::reset(); });
}

void TrapFloat::reset() { floatTime = kDefaultFloatTime; }
