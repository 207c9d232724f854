/*
 * Keeps a bottom strip in step with the native ad events. It starts hidden; a loaded event for a
 * point that is not embedded replaces the stored point and fills or hides the item, and a tap on
 * visible content goes to mgrAdv for that stored point. There are two ways out: close ends both
 * the point's ad and its native ad, closePanelOnly just the native one. Both return at once when
 * the screen is already closing, so the point is not closed twice.
 */
#include "channel/screens/PanelLocalBanner.h"

#include <any>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using platform::ui::GComponent;
using platform::ui::GLoader;
using platform::ui::GTextField;

namespace {
constexpr const char* kLogOpen = "打开原生banner...";
constexpr const char* kLogNoContent = "PanelNativeBanner nativeData is nil";
constexpr const char* kLogFull = "---> on_click_buttonFull";

// Content of a native cell belongs to that cell: a banner that took it would click and close the
// cell's point and so hide the cell.
bool isEmbeddedPoint(const std::optional<std::string>& advName) {
  // An unset name, or a point without a row, counts as not embedded, so its content is accepted.
  auto row = advName ? mgrAdv::getAdvDb(*advName) : nullptr;
  return row && row->advType == AdvType::embedded;
}
}  // namespace

PanelLocalBanner::PanelLocalBanner() {
  bShowMask = false;
  panelLayer = PANEL_LAYER::FUNCTION;
  panelStyle = PANEL_STYLE::SPECIAL;
  bOpenAndCloseAnim = false;
  // It spans the screen but takes touches only on the strip itself.
  setOpaque(false);
}

void PanelLocalBanner::getExportNodeNames() {
  buttonFull = ExportViewTool::bindButton(*this, "buttonFull", [this] { on_click_buttonFull(); });
  comBanner = ExportViewTool::bindRequired<GComponent>(*this, "comBanner");
  buttonPanel = ExportViewTool::bindButton(*this, "buttonPanel", [this] { on_click_buttonPanel(); });
  button_close = ExportViewTool::bindButton(*this, "button_close", [this] { on_click_button_close(); });
  advTitle = ExportViewTool::bindRequired<GTextField>(*this, "advTitle");
  advDesc = ExportViewTool::bindRequired<GTextField>(*this, "advDesc");
  advIcon = ExportViewTool::bindRequired<GLoader>(*this, "advIcon");
}

void PanelLocalBanner::onWeight() { ObjExtentions::WidgetBottom(comBanner); }

void PanelLocalBanner::onLoaded() {
  platform::log::info(kLogOpen);
  buttonFull->setVisible(false);
  fillEmpty();
  QFEventDispatcher::RegisterEvent(BASE_MSG::NATIVE_ADV_LOADED, this, [this](const std::any& payload) {
    if (const auto* loaded = std::any_cast<NativeAdvLoadedData>(&payload)) onNativeLoaded(*loaded);
  });
  QFEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLICK_SUC, this, [this](const std::any& payload) {
    const auto* clicked = std::any_cast<AdvUserData>(&payload);
    // Both names are optional: without the test for an unset own name, a click event that carries
    // no name would equal it and close a banner that has no content yet.
    if (!clicked || !advName || clicked->advName != advName) return;
    // The timer belongs to the screen: it lapses when the screen goes first.
    Timer::callLater(kCloseAfterClick, [this] { close(false); }, TimerOwner(this));
  });
  QFEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLOSE_NATIVE_BANNER, this,
                                   [this](const std::any&) { closePanelOnly(); });
}

void PanelLocalBanner::onNativeLoaded(const NativeAdvLoadedData& loaded) {
  if (isEmbeddedPoint(loaded.userData.advName)) return;
  // The point changes before the content is looked at, so even an event without content decides
  // which point a later close ends.
  advName = loaded.userData.advName;
  userData = loaded.userData;
  fillIcon(loaded.nativeData);
}

void PanelLocalBanner::fillIcon(const std::optional<mgrAdv::NativeData>& nativeData) {
  if (!nativeData) {
    platform::log::info(kLogNoContent);
    fillEmpty();
    return;
  }
  if (resNode) resNode->setVisible(true);
  // A missing field becomes an empty text, so nothing of the previous content stays beside the
  // new.
  advIcon->setURL(nativeData->url.value_or(""));
  advTitle->setText(nativeData->title.value_or(""));
  advDesc->setText(nativeData->desc.value_or(""));
}

void PanelLocalBanner::fillEmpty() {
  if (resNode) resNode->setVisible(false);
}

void PanelLocalBanner::on_click_buttonFull() { platform::log::info(kLogFull); }

void PanelLocalBanner::on_click_buttonPanel() {
  // Only content the player can see is clicked.
  if (!advName || !resNode || !resNode->visible()) return;
  // The pointer leads into this screen's own userData and is null while none is stored.
  mgrAdv::onNativeAdvClick(*advName, userData ? &*userData : nullptr);
}

void PanelLocalBanner::on_click_button_close() { close(true); }

void PanelLocalBanner::close(bool bManualClose) {
  if (isClosing()) return;
  auto keep = self();  // closing disposes the screen; its director entry may be the last owner
  // The base close is immediate in every case: bManualClose is not its argument but goes on to
  // closeNativeAdv, true from the close button and false after a click.
  PanelBase::close(true);
  if (!advName) return;
  mgrAdv::closeAdv(*advName);
  mgrAdv::closeNativeAdv(*advName, bManualClose);
}

void PanelLocalBanner::closePanelOnly() {
  if (isClosing()) return;
  auto keep = self();
  PanelBase::close(true);
  if (advName) mgrAdv::closeNativeAdv(*advName, false);
}
