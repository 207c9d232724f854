// The web host's side of the SDK for browser builds: the installed host bridge (none unless a
// web bridge installs itself) that can hand over the host page's package configuration.
#pragma once

#include <memory>
#include <string>

namespace QFSDK::Wasm {

class QFIBridge {
 public:
  virtual ~QFIBridge() = default;
  // The host page's package configuration text; "" when it has none.
  virtual std::string GetOutConfig() = 0;
};

class QFBridge {
 public:
  // Null unless a web bridge installed itself.
  static std::shared_ptr<QFIBridge> Instance();
  static void install(std::shared_ptr<QFIBridge> bridge);
};

}  // namespace QFSDK::Wasm
