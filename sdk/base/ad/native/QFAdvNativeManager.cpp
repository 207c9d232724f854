/*
 * Wires each handle to its placement's shared item through lambdas that hold the item, so an item
 * outlives its removal from the manager while a handle remains. The per-second tick can also start
 * loads that no handle asked for.
 */
#include "sdk/base/ad/native/QFAdvNativeManager.h"

#include "sdk/base/QFConfig.h"

namespace QFSDK::Base::Ad::NativeAd {

using Handle = std::shared_ptr<QFAdvNativeAd>;

std::shared_ptr<QFAdvNativeAd> QFAdvNativeManager::handleOn(const std::shared_ptr<QFNativeItem>& item,
                                                            QFAdvEnum::AdvType type, QFAdvNativeAdShowType showType) {
  std::string arg = item->arg;
  return std::make_shared<QFAdvGameNativeAd>(
      arg, type, [item](DataCallback callback) { item->load(std::move(callback)); },
      [item](const Handle&) { item->click(); },
      [item, showType](const Handle& handle) { item->show(handle, showType); },
      [item, showType](const Handle& handle) { item->close(handle, showType); },
      [item, arg](const Handle&) {
        // The check covers a handle that outlives the manager.
        item->destroy();
        if (hasInstance()) Instance().forget(arg, item);
      });
}

void QFAdvNativeManager::showOneSecond(QFNativeItem& item) {
  item.performSecond();
  // No callback is needed: the item keeps the result.
  if (QFConfig::getIntValue(QFNativeItem::kAutoRefreshKey, 0) == 1 && item.allowLoad()) item.load(nullptr);
}

}  // namespace QFSDK::Base::Ad::NativeAd
