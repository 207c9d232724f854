// The gift-code module: answers "/c/useCdkey" by asking the gift-code service over HTTP. The
// answer goes back under the request's own path, with "code" 1 and the redeemed goods, or 0 and
// the reason.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/codec/Json.h"
#include "sdk/base/QFSdkModule.h"
#include "sdk/tools/QFError.h"

namespace QFSDK::Modules::QFModuleCDK {

class QFModuleCDK : public Base::QFSdkModule {
 public:
  static constexpr const char* TAG = "QFModuleCDK";
  static constexpr const char* kConfigError = "配置错误，请检查配置";
  static constexpr const char* kNetworkFailed = "网络请求失败";
  static constexpr const char* kNoResult = "result is null";

  using Action = std::function<void(const std::optional<Tools::QFError>& err, const platform::Json& data)>;

  std::string fullName() const override { return "QFSDK.Modules.QFModuleCDK.QFModuleCDK"; }

  // action(no error, goods) on success; action(error, null) otherwise. Always called once.
  void requestUseCdk(const platform::Json& jsonData, Action action);

  // The request's outcome (ok and the reply, or the error text) as the game's outcome.
  static void onReply(bool ok, const std::string& text, const Action& action);
  // What the game is answered for an outcome: code 1 with the goods as "data", or code 0.
  static platform::Json answerOf(const std::optional<Tools::QFError>& err, const platform::Json& data);

 protected:
  void OnInitModule() override;
};

}  // namespace QFSDK::Modules::QFModuleCDK
