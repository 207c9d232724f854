/*
 * Lets a popup hold one native ad at a time and closes it before the base class is disposed.
 */
#include "lobby/common/NativeAdPopup.h"

#include "channel/ads/mgrAdv.h"

bool NativeAdPopup::placeNativeAdv(const std::string& advName) {
  if (ad.comAd) return false;
  if (!mgrAdv::checkActive(advName)) {
    ad.hideFrame();
    return false;
  }
  ad.place(advName);
  return true;
}

void NativeAdPopup::Dispose() {
  ad.close(false);
  PanelBase::Dispose();
}
