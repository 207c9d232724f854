// The demo module's stand-in ad network, on while "i_sdk_demo_adv_mode" is 1: the owner
// QFDemoAdvBase (configured at once) and its ad objects, each behaving as its placement says
// (QFDemoAdvSetting.h). Every answer comes from a timer, never inside the call that asked.
//   QFDemoVideoAd, QFDemoInterAd  full-screen ads (both load types); close themselves after
//                                 showSeconds, a video closed earlier counts as skipped
//   QFDemoBannerAd, QFDemoCustomAd through the banner and custom managers; their channels log
//                                 the rectangle on show; they stay open
//   QFDemoNativeAd                a native handle per play, drawn by the game; its ad type is
//                                 the placement's "nativeType"; stays open
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFAdvBase.h"
#include "sdk/base/ad/QFAdvObjectBase.h"
#include "sdk/base/ad/banner/QFAdvBannerManager.h"
#include "sdk/base/ad/custom/QFAdvCustomManager.h"
#include "sdk/base/ad/native/QFAdvNativeManager.h"
#include "sdk/modules/QFModuleDemo/QFDemoAdvSetting.h"

namespace QFSDK::Modules::QFModuleDemo {

namespace ad = Base::Ad;

constexpr const char* kDemoAdvertiser = "demo";

class QFDemoAdvBase : public ad::QFAdvBase {
 public:
  static constexpr const char* kName = "QFSDK.Modules.QFModuleDemo.QFDemoAdvBase";
  static constexpr const char* kVideoClass = "QFSDK.Modules.QFModuleDemo.QFDemoVideoAd";
  static constexpr const char* kInterClass = "QFSDK.Modules.QFModuleDemo.QFDemoInterAd";
  static constexpr const char* kBannerClass = "QFSDK.Modules.QFModuleDemo.QFDemoBannerAd";
  static constexpr const char* kCustomClass = "QFSDK.Modules.QFModuleDemo.QFDemoCustomAd";
  static constexpr const char* kNativeClass = "QFSDK.Modules.QFModuleDemo.QFDemoNativeAd";

  // Files the owner and the five ad classes with the ad registry.
  static void registerClasses();

  std::string fullName() const override { return kName; }
  std::vector<std::string> getTypesFromAdvObject() const override;

 protected:
  void InitModule() override { setConfigSuccess(true); }
};

// A video or an interstitial.
class QFDemoPlayAd : public ad::QFAdvObjectBase {
 public:
  QFDemoPlayAd(std::string arg, ad::QFAdvEnum::LoadType loadType, ad::QFAdvEnum::AdvType type);
  ad::QFAdvEnum::AdvType advType() const override { return type_; }
  std::string advertiser() const override { return kDemoAdvertiser; }
  ad::QFAdvEnum::LoadType support_loadType() const override { return ad::QFAdvEnum::LoadType::both; }
  void initAdv() override { setConfigSuccess(true); }
  void playAdv(const platform::Json& data) override;
  void loadAdv() override;
  void closeAdv() override;
  bool isReady() override { return ready_; }

 private:
  void shown(uint64_t play, DemoOutcome outcome);
  void closedItself(uint64_t play, DemoOutcome outcome);

  ad::QFAdvEnum::AdvType type_;
  bool ready_ = false;   // a loaded ad waits to be played
  DemoOutcome loaded_ = DemoOutcome::complete;
  bool onScreen_ = false;
  uint64_t plays_ = 0;   // a close or a new play cancels what the last play still had to do
};

class QFDemoVideoAd : public QFDemoPlayAd {
 public:
  QFDemoVideoAd(std::string arg, ad::QFAdvEnum::LoadType loadType)
      : QFDemoPlayAd(std::move(arg), loadType, ad::QFAdvEnum::AdvType::video) {}
};

class QFDemoInterAd : public QFDemoPlayAd {
 public:
  QFDemoInterAd(std::string arg, ad::QFAdvEnum::LoadType loadType)
      : QFDemoPlayAd(std::move(arg), loadType, ad::QFAdvEnum::AdvType::inter) {}
};

// The channel of a banner or custom placement.
template <class Base>
class QFDemoStayingChannel : public Base {
 public:
  // `scope`: the channel class's name, which keeps its outcome cursors apart.
  explicit QFDemoStayingChannel(std::string scope) : scope_(std::move(scope)) {}
  void Init(const std::string& arg) override { arg_ = arg; }
  void load(ad::Staying::ResultCallback callback) override;
  void show(const typename Base::StyleType& style, ad::Staying::ResultCallback showBack,
            ad::Staying::Action clickBack) override;
  void close() override {}
  void destroy() override {}

 private:
  std::string scope_;
  std::string arg_;
  DemoOutcome loaded_ = DemoOutcome::complete;
};

class QFDemoChannelBannerAd : public QFDemoStayingChannel<ad::BannerAd::QFChannelBannerAd> {
 public:
  QFDemoChannelBannerAd() : QFDemoStayingChannel("QFDemoChannelBannerAd") {}
};
class QFDemoChannelCustomAd : public QFDemoStayingChannel<ad::CustomAd::QFChannelCustomAd> {
 public:
  QFDemoChannelCustomAd() : QFDemoStayingChannel("QFDemoChannelCustomAd") {}
};

// A banner or custom ad object: one handle of its manager per placement.
template <class HandleT, std::shared_ptr<HandleT> (*Create)(const std::string&), ad::QFAdvEnum::AdvType Type>
class QFDemoStayingAd : public ad::QFAdvObjectBase {
 public:
  using QFAdvObjectBase::QFAdvObjectBase;
  ad::QFAdvEnum::AdvType advType() const override { return Type; }
  std::string advertiser() const override { return kDemoAdvertiser; }
  ad::QFAdvEnum::LoadType support_loadType() const override { return ad::QFAdvEnum::LoadType::ordinary; }
  void initAdv() override { setConfigSuccess(true); }
  void playAdv(const platform::Json& data) override;
  // The manager loads.
  void loadAdv() override {}
  void closeAdv() override {
    if (handle_) handle_->close();
  }
  bool isReady() override { return true; }

 private:
  std::shared_ptr<HandleT> handle_;
};

using QFDemoBannerAd =
    QFDemoStayingAd<ad::BannerAd::QFAdvBannerAd, &ad::BannerAd::QFAdvBannerManager::CreateBannerAd<QFDemoChannelBannerAd>,
                    ad::QFAdvEnum::AdvType::banner>;
using QFDemoCustomAd =
    QFDemoStayingAd<ad::CustomAd::QFAdvCustomAd, &ad::CustomAd::QFAdvCustomManager::CreateCustomAd<QFDemoChannelCustomAd>,
                    ad::QFAdvEnum::AdvType::custom>;

class QFDemoChannelNativeAd : public ad::NativeAd::QFChannelNativeAd {
 public:
  static constexpr const char* kScope = "QFDemoChannelNativeAd";
  void Init(const std::string& arg) override { arg_ = arg; }
  void load(ad::NativeAd::DataCallback callback) override;
  void click() override {}
  void show() override {}

 private:
  std::string arg_;
};

class QFDemoNativeAd : public ad::QFAdvObjectBase {
 public:
  using QFAdvObjectBase::QFAdvObjectBase;
  // The placement's "nativeType", read at each use.
  ad::QFAdvEnum::AdvType advType() const override;
  std::string advertiser() const override { return kDemoAdvertiser; }
  ad::QFAdvEnum::LoadType support_loadType() const override { return ad::QFAdvEnum::LoadType::ordinary; }
  void initAdv() override { setConfigSuccess(true); }
  void playAdv(const platform::Json& data) override;
  void loadAdv() override {}
  void closeAdv() override;
  void clickAdv() override;
  bool isReady() override { return true; }

 private:
  std::shared_ptr<ad::NativeAd::QFAdvNativeAd> handle_;
};

}  // namespace QFSDK::Modules::QFModuleDemo
