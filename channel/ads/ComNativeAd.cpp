/*
 * Fills one native ad cell by a round trip through mgrAdv: the constructor hides the node,
 * registers for two messages and then requests the point. The answer comes back as
 * NATIVE_ADV_LOADED, is matched by point name and goes on to fillIcon. The context kept from it in
 * _userData is what a later click sends. close empties the node handle, after which clicks do
 * nothing.
 */
#include "channel/ads/ComNativeAd.h"

#include <any>
#include <memory>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GComponent.h"

using platform::ui::GObject;

namespace {
constexpr const char* kLogOpen = "打开原生嵌入式...";
constexpr const char* kLogFilled = "ComNativeAd fill native icon";
constexpr const char* kLogNoContent = "ComNativeAd nativeData is nil";
constexpr const char* kLogEmpty = "ComNativeAd fill native empty";

template <class T>
platform::Ptr<T> handleOf(T* object) {
  return object ? object->template handle<T>() : platform::Ptr<T>();
}
}  // namespace

ComNativeAd::ComNativeAd(const std::string& advName, platform::ui::GComponent* node, platform::ui::GLoader* advIcon,
                         GObject* advTitle, GObject* advDesc, GObject* buttonPanel, GObject* buttonDownload)
    : _advName(advName),
      node(handleOf(node)),
      advIcon(handleOf(advIcon)),
      advTitle(handleOf(advTitle)),
      advDesc(handleOf(advDesc)) {
  // The buttons may outlive the cell: a click after its end does nothing.
  std::weak_ptr<void> alive = listenerLifetime();
  auto click = [this, alive] {
    if (!alive.expired()) onClick();
  };
  for (GObject* button : {buttonPanel, buttonDownload})
    if (button) button->onClick().set(click);
  init();
}

void ComNativeAd::init() {
  platform::log::info(kLogOpen + _advName);
  // onShown cannot be set yet, so the owner hears nothing of this first hide and must start from
  // the hidden state.
  show(false);
  // Both registrations come before the request, so even an answer that arrives at once finds the
  // cell listening.
  QFEventDispatcher::RegisterEvent(BASE_MSG::NATIVE_ADV_LOADED, this, [this](const std::any& payload) {
    const auto* loaded = std::any_cast<NativeAdvLoadedData>(&payload);
    if (!loaded || loaded->userData.advName != _advName) return;
    _userData = loaded->userData;
    fillIcon(loaded->nativeData);
  });
  // A click changes nothing: an embedded cell stays shown after it.
  QFEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLOSE_NATIVE, this, [this](const std::any& payload) {
    const auto* name = std::any_cast<std::string>(&payload);
    if (name && *name == _advName && node) show(false);
  });
  // The third argument skips the checks, but the request still starts the cool-downs of the point
  // and its type.
  mgrAdv::dispatchAdv(_advName, std::nullopt, true, false);
}

void ComNativeAd::fillIcon(const std::optional<mgrAdv::NativeData>& nativeData) {
  if (!nativeData) {
    platform::log::info(kLogNoContent);
    fillEmpty();
    return;
  }
  show(true);
  if (advIcon) advIcon->setURL(nativeData->url.value_or(""));
  if (advTitle) advTitle->setText(nativeData->title.value_or(""));
  if (advDesc) advDesc->setText(nativeData->desc.value_or(""));
  platform::log::info(kLogFilled);
}

void ComNativeAd::show(bool shown) {
  if (node) node->setVisible(shown);
  if (onShown) onShown(shown);
}

void ComNativeAd::fillEmpty() {
  show(false);
  platform::log::info(kLogEmpty);
}

void ComNativeAd::onClick() {
  if (!node || !node->visible()) return;
  // The cell's own copy is passed: onNativeAdvClick sets bClick in it, and the mark stays for
  // later clicks.
  mgrAdv::onNativeAdvClick(_advName, _userData ? &*_userData : nullptr);
}

void ComNativeAd::close(bool bManualClose) {
  // An owner being disposed may already have disposed the node: the ad is closed all the same.
  if (_closed) return;
  if (node) node->setVisible(false);
  mgrAdv::closeAdv(_advName);
  // _closed is still false here, so the ADV_CLOSE_NATIVE this sends can reach the cell's own
  // handler, which passes the hide on to onShown; the setVisible above does not.
  mgrAdv::closeNativeAdv(_advName, bManualClose);
  // Ends the message registrations (the listener turns invalid).
  _closed = true;
  node.reset();
}

bool ComNativeAd::isListenerValid() { return !_closed && node; }
