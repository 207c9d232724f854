/*
 * Runs the shows of one native ad handle: show() asks loadCall for data, answered() reports the
 * outcome to the game as a message and then to the callbacks, and close() or destroy() ends the
 * show. The flag showing_ and the number shows_ tie these steps together, so an answer counts only
 * for the show that asked for it. The handle must be owned by a shared_ptr, because it passes
 * itself to the calls it was given.
 */
#include "sdk/base/ad/native/QFAdvGameNativeAd.h"

#include "sdk/base/QFConstant.h"
#include "sdk/base/QFSdkManager.h"
#include "sdk/base/ad/QFPlacementItems.h"

namespace QFSDK::Base::Ad::NativeAd {

using platform::Json;
using Tools::QFError;

namespace {
// A member of another type counts as missing, so a numeric "advId" gives the default.
Json text(const Json& data, const char* key, Json def) {
  if (!data.is_object()) return def;
  auto it = data.find(key);
  return it != data.end() && it->is_string() ? *it : def;
}

// Writes null for an absent value, which keeps its key in the message.
Json orNull(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }
}  // namespace

QFAdvGameNativeAd::QFAdvGameNativeAd(std::string key, QFAdvEnum::AdvType type, LoadCall load, HandleCall click,
                                     HandleCall show, HandleCall close, HandleCall destroy)
    : adType(type),
      arg(std::move(key)),
      loadCall(std::move(load)),
      clickCall(std::move(click)),
      showCall(std::move(show)),
      closeCall(std::move(close)),
      destroyCall(std::move(destroy)) {}

void QFAdvGameNativeAd::show(const Json& data) {
  if (showing_ || !loadCall) return;
  showing_ = true;
  // Numbers the show so that a late answer can be told apart: after show, close and show again,
  // the first load answers with 1 while shows_ is 2, and is dropped.
  uint64_t show = ++shows_;
  std::weak_ptr<QFAdvGameNativeAd> weak = weak_from_this();
  // Runs a copy because the load may call destroy() before it returns, which clears loadCall.
  LoadCall load = loadCall;
  load([weak, show, data](const std::optional<QFAdvNativeData>& nativeData, const std::optional<QFError>& error) {
    if (auto self = weak.lock()) self->answered(show, data, nativeData, error);
  });
}

void QFAdvGameNativeAd::answered(uint64_t show, const Json& request, const std::optional<QFAdvNativeData>& data,
                                 const std::optional<QFError>& error) {
  if (!showing_ || show != shows_) return;
  // Data comes without an error; anything else is a failure with a reason.
  std::optional<QFError> failure = error;
  if (!data && !failure) failure = QFError(0, kUnknownErrorText);
  // The game gets its message before any callback runs, and data that came together with an error
  // is left out.
  showGameNativeView(request, failure ? std::nullopt : data, failure);
  if (!failure) {
    if (HandleCall call = showCall) call(shared_from_this());
    if (Action cb = onShowCallback) cb();
  } else if (auto cb = onErrorCallback) {
    cb(*failure);
  }
}

void QFAdvGameNativeAd::close() {
  if (!showing_) return;
  // Cleared before the calls, so a close() made from inside one of them returns at once.
  showing_ = false;
  if (HandleCall call = closeCall) call(shared_from_this());
  if (Action cb = onCloseCallback) cb();
}

void QFAdvGameNativeAd::click() {
  if (!showing_) return;
  if (HandleCall call = clickCall) call(shared_from_this());
  if (Action cb = onClickCallback) cb();
}

void QFAdvGameNativeAd::destroy() {
  showing_ = false;
  // Runs before the calls are cleared; afterwards show() does nothing for want of a loadCall, and
  // a second destroy() has nothing to call. The close callback is not run.
  if (HandleCall call = destroyCall) call(shared_from_this());
  loadCall = nullptr;
  clickCall = nullptr;
  showCall = nullptr;
  closeCall = nullptr;
  destroyCall = nullptr;
}

void QFAdvGameNativeAd::showGameNativeView(const Json& jsonData, const std::optional<QFAdvNativeData>& nativeData,
                                           const std::optional<QFError>& error) const {
  QFSdkManager::SendMsgToGame(QFConstant::QFCmd::RECMD_OPENNATIVEADV_RESULT,
                              resultData(jsonData, adType, nativeData, error), true);
}

Json QFAdvGameNativeAd::resultData(const Json& jsonData, QFAdvEnum::AdvType adType,
                                   const std::optional<QFAdvNativeData>& nativeData,
                                   const std::optional<QFError>& error) {
  Json advId = text(jsonData, "advId", "");
  Json result;
  result["code"] = error ? 0 : 1;
  result["msg"] = error ? error->errMsg() : kShown;
  result["userData"] = text(jsonData, "userData", "");
  result["advId"] = advId;
  // Falls back to the advId: a request with just {"advId": "a1"} is answered with tag "a1".
  result["tag"] = text(jsonData, "tag", advId);
  result["nativeType"] = QFAdvEnum::name(adType);
  // A failure still carries the whole nativeData object, filled from a default value, so the
  // message has the same keys either way.
  QFAdvNativeData d = nativeData.value_or(QFAdvNativeData{});
  Json n;
  n["title"] = orNull(d.title);
  n["desc"] = orNull(d.desc);
  n["icon"] = orNull(d.icon);
  n["url"] = orNull(d.url);
  n["targetTitle"] = orNull(d.targetTitle);
  n["adSource"] = orNull(d.adSource);
  result["nativeData"] = std::move(n);
  return result;
}

}  // namespace QFSDK::Base::Ad::NativeAd
