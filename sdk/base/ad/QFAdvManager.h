// Entry of the SDK's own ad orchestration. No module of this program supplies ad objects, so
// the manager holds no slots and every request is answered as a failure; close and click find
// no ad on screen.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFAdvItem.h"
#include "sdk/tools/QFSingleton.h"

namespace QFSDK::Base::Ad {

class QFAdvManager : public Tools::QFSingleton<QFAdvManager> {
 public:
  static constexpr const char* TAG = "Base/trimAd/QFAdvManager";
  using Callback = std::function<void(QFAdvItem&)>;

  static void startWork();
  // The callback receives the finished item (always before this returns here).
  static void openAdv(const std::string& advId, const platform::Json& advData, const Callback& callback);
  static void closeAdv(const std::string& advId, bool isUserClose);
  static void clickAdv(const std::string& advId);

  void reportAdvTotalRequest(const QFAdvItem& item);
  // Rebuilds the slots from the show list of the remote configuration.
  void vexDidChange();

 protected:
  void Init() override;
};

}  // namespace QFSDK::Base::Ad
