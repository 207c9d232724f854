#include "lobby/common/NativeAdPopup.h"

#include "channel/ads/ComNativeAd.h"
#include "channel/ads/mgrAdv.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

void NativeAdPopup::bindNativeAdNodes() {
  comNativeAd = ExportViewTool::bindRequired<GComponent>(*this, "comNativeAd");
  advIcon = ExportViewTool::bindRequired<GLoader>(*this, "advIcon");
  advTitle = ExportViewTool::bindRequired<GTextField>(*this, "advTitle");
  advDesc = ExportViewTool::bindRequired<GTextField>(*this, "advDesc");
  buttonNativePanel =
      ExportViewTool::bindButton(*this, "buttonNativePanel", [this] { on_click_buttonNativePanel(); });
  buttonNativeDownload =
      ExportViewTool::bindButton(*this, "buttonNativeDownload", [this] { on_click_buttonNativeDownload(); });
  buttonNativeClose =
      ExportViewTool::bindButton(*this, "buttonNativeClose", [this] { on_click_buttonNativeClose(); });
}

bool NativeAdPopup::placeNativeAdv(const std::string& advName) {
  if (comAd) return false;
  if (!mgrAdv::checkActive(advName)) {
    comNativeAd->setVisible(false);
    return false;
  }
  comAd = std::make_shared<ComNativeAd>(advName, comNativeAd, advIcon, advTitle, advDesc, buttonNativePanel,
                                        buttonNativeDownload);
  return true;
}

void NativeAdPopup::on_click_buttonNativePanel() { platform::log::info(kNativePanelLog); }
void NativeAdPopup::on_click_buttonNativeDownload() { platform::log::info(kNativeDownloadLog); }
void NativeAdPopup::on_click_buttonNativeClose() { closeNativeAdv(closeButtonByPlayer); }

void NativeAdPopup::closeNativeAdv(bool byPlayer) {
  if (comAd) comAd->close(byPlayer);
  comAd.reset();
}

void NativeAdPopup::Dispose() {
  closeNativeAdv(false);
  PanelBase::Dispose();
}
