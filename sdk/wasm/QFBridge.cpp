/*
 * Holds the one installed host bridge in a lazily made slot that both accessors share and a
 * platform reset empties, leaving Instance() null.
 */
#include "sdk/wasm/QFBridge.h"

#include "platform/core/Frame.h"

namespace QFSDK::Wasm {

namespace {
std::shared_ptr<QFIBridge>& slot() {
  static std::shared_ptr<QFIBridge> s;
  static int hook = platform::registerResetHook("QFBridge", [] { s.reset(); });
  (void)hook;
  return s;
}
}  // namespace

std::shared_ptr<QFIBridge> QFBridge::Instance() { return slot(); }
void QFBridge::install(std::shared_ptr<QFIBridge> bridge) { slot() = std::move(bridge); }

}  // namespace QFSDK::Wasm
