// A native ad handle: what an ad object holds to show one placement's native data. Every show
// sends the data, or the failure, to the game as "/c/openNativeAdvResult" (queued with the other
// results); the handle's actions reach the placement's shared item.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFAdvEnum.h"
#include "sdk/base/ad/native/QFChannelNativeAd.h"

namespace QFSDK::Base::Ad::NativeAd {

class QFAdvNativeAd {
 public:
  using Action = std::function<void()>;
  virtual ~QFAdvNativeAd() = default;
  virtual bool showing() const = 0;
  virtual void onError(std::function<void(const Tools::QFError&)> callback) = 0;
  virtual void onShow(Action callback) = 0;
  virtual void onClick(Action callback) = 0;
  virtual void onClose(Action callback) = 0;
  virtual void click() = 0;
  // `data`: the ad request's data (its "advId", "tag" and "userData" go back in the result).
  virtual void show(const platform::Json& data) = 0;
  virtual void close() = 0;
  // Also forgets the placement's item; the handle does nothing afterwards.
  virtual void destroy() = 0;
};

class QFAdvGameNativeAd : public QFAdvNativeAd, public std::enable_shared_from_this<QFAdvGameNativeAd> {
 public:
  static constexpr const char* kShown = "播放成功";
  using LoadCall = std::function<void(DataCallback callback)>;
  using HandleCall = std::function<void(const std::shared_ptr<QFAdvNativeAd>& handle)>;

  QFAdvGameNativeAd(std::string arg, QFAdvEnum::AdvType adType, LoadCall load, HandleCall click, HandleCall show,
                    HandleCall close, HandleCall destroy);

  bool showing() const override { return showing_; }
  void onError(std::function<void(const Tools::QFError&)> callback) override { onErrorCallback = std::move(callback); }
  void onShow(Action callback) override { onShowCallback = std::move(callback); }
  void onClick(Action callback) override { onClickCallback = std::move(callback); }
  void onClose(Action callback) override { onCloseCallback = std::move(callback); }
  // Ignored while showing; the answer counts only while this show lasts, and a failed answer
  // leaves the handle showing until close or destroy.
  void show(const platform::Json& data) override;
  void close() override;
  void click() override;
  void destroy() override;

  // The result for the game; a failure carries six null texts.
  void showGameNativeView(const platform::Json& jsonData, const std::optional<QFAdvNativeData>& nativeData,
                          const std::optional<Tools::QFError>& error) const;
  static platform::Json resultData(const platform::Json& jsonData, QFAdvEnum::AdvType adType,
                                   const std::optional<QFAdvNativeData>& nativeData,
                                   const std::optional<Tools::QFError>& error);

  QFAdvEnum::AdvType adType;
  std::string arg;

 private:
  void answered(uint64_t show, const platform::Json& request, const std::optional<QFAdvNativeData>& data,
                const std::optional<Tools::QFError>& error);

  bool showing_ = false;
  uint64_t shows_ = 0;  // tells a late answer of an earlier show from the current one
  LoadCall loadCall;
  HandleCall clickCall;
  HandleCall showCall;
  HandleCall closeCall;
  HandleCall destroyCall;
  std::function<void(const Tools::QFError&)> onErrorCallback;
  Action onShowCallback;
  Action onClickCallback;
  Action onCloseCallback;
};

}  // namespace QFSDK::Base::Ad::NativeAd
