// A module that pretends to be a channel supporting everything: it answers the game's channel
// commands at once with canned successes (above every other listener of the same commands), so
// the game's channel features can be exercised without a channel SDK. With the package key
// "i_sdk_demo_adv_mode" at 1 it leaves the four ad commands to the SDK's ad orchestration and
// supplies a stand-in ad network for it (QFDemoAds.h).
#pragma once

#include <string>

#include "platform/codec/Json.h"
#include "sdk/base/QFSdkModule.h"

namespace QFSDK::Modules::QFModuleDemo {

class QFModuleDemo : public Base::QFSdkModule {
 public:
  static constexpr const char* TAG = "QFModuleDemo";
  static constexpr int kPriority = 1000;
  static constexpr const char* kAdvModeKey = "i_sdk_demo_adv_mode";

  std::string fullName() const override { return "QFSDK.Modules.QFModuleDemo.QFModuleDemo"; }
  // The stand-in network's owner while the ad mode is on (decided when the module starts).
  std::string getAdvMainType() const override;

  // Answer builders: request data in, answer data out.
  platform::Json openAdv(const platform::Json& data) const;
  platform::Json closeAdv(const platform::Json& data) const;
  platform::Json userIsLogin() const;
  platform::Json userLogin(bool force) const;
  platform::Json openShare(const platform::Json& data) const;
  platform::Json openPay(const platform::Json& data) const;
  platform::Json getFollowOfficialAccountState(const platform::Json& data) const;
  platform::Json followOfficialAccount(const platform::Json& data, bool force) const;
  platform::Json installShortcut(const platform::Json& data) const;
  platform::Json recorderGameVideo(const platform::Json& data) const;
  platform::Json ShareGameVideo(const platform::Json& data) const;
  platform::Json postBulkStat() const;
  platform::Json getAdvState(const platform::Json& data) const;
  platform::Json GetCloudStorage(const platform::Json& data) const;
  platform::Json SetCloudStorage(const platform::Json& data);
  platform::Json CheckTimeChange();

  bool userIsLoginFlag = false;
  bool followOfficialAccountState = false;

 protected:
  void OnInitModule() override;

 private:
  // Registers a handler that stops the dispatch and sends what `build` returns.
  void answer(const char* cmd, const char* resultCmd, bool lineUp,
              std::function<platform::Json(QFModuleDemo&, const platform::Json&)> build);

  std::string _cloudData;
  int _checkNum = 0;
  bool advMode_ = false;
};

}  // namespace QFSDK::Modules::QFModuleDemo
