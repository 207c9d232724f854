/*
 * Runs a small state machine for one native ad popup. Content comes first from the context and
 * later from loaded events of the same point, and the state decides whether it is written:
 * fillIcon does nothing when already filled, fillEmpty nothing when already empty. Replacing
 * content therefore takes both, in the order loadFromData uses. Each of them first applies the
 * click areas, and the click areas all end in clickContent, which passes a tap to mgrAdv only in
 * the filled state.
 */
#include "channel/screens/PanelLocalInterstitial.h"

#include <any>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using platform::ui::GLoader;
using platform::ui::GTextField;

namespace {
constexpr const char* kLogOpen = "打开原生插屏广告...";
constexpr const char* kLogFilled = "PanelNativeAdv fill native icon";
constexpr const char* kLogNoContent = "插屏PanelNativeAdv nativeData is nil";
constexpr const char* kLogEmpty = "PanelNativeAdv fill native empty";

// Which click areas a native_insert_mode shows: the full-screen one or the small one.
struct ClickLayout {
  bool full = false;
  bool small = false;
};
// Mode 3 shows the full-screen area, modes 2 and 4 the small one; any other value, such as 1,
// shows neither. btnClick is not part of the layout.
ClickLayout layoutOf(int mode) {
  switch (mode) {
    case 2:
    case 4:
      return {false, true};
    case 3:
      return {true, false};
    default:
      return {};
  }
}
}  // namespace

PanelLocalInterstitial::PanelLocalInterstitial() {
  panelLayer = PANEL_LAYER::FUNCTION;
  panelStyle = PANEL_STYLE::SPECIAL;
  bOpenAndCloseAnim = true;
}

void PanelLocalInterstitial::getExportNodeNames() {
  advTitle = ExportViewTool::bindRequired<GTextField>(*this, "advTitle");
  advDesc = ExportViewTool::bindRequired<GTextField>(*this, "advDesc");
  advIcon = ExportViewTool::bindRequired<GLoader>(*this, "advIcon");
  buttonFull = ExportViewTool::bindButton(*this, "buttonFull", [this] { on_click_buttonFull(); });
  buttonPanel = ExportViewTool::bindButton(*this, "buttonPanel", [this] { on_click_buttonPanel(); });
  buttonPanelSmall = ExportViewTool::bindButton(*this, "buttonPanelSmall", [this] { on_click_buttonPanelSmall(); });
  btnClick = ExportViewTool::bindButton(*this, "btnClick", [this] { on_click_btnClick(); });
  button_close = ExportViewTool::bindButton(*this, "button_close", [this] { on_click_button_close(); });
}

void PanelLocalInterstitial::onLoaded() {
  platform::log::info(kLogOpen);
  std::optional<mgrAdv::NativeData> content;
  // A context of another type leaves the name empty and the content unset, so fillIcon below falls
  // through to fillEmpty and the popup opens in the Empty state.
  if (const auto* loaded = std::any_cast<NativeAdvLoadedData>(&context)) {
    userData = loaded->userData;
    advName = loaded->userData.advName.value_or("");
    content = loaded->nativeData;
  }
  fillIcon(content);
  QFEventDispatcher::RegisterEvent(BASE_MSG::NATIVE_ADV_LOADED, this, [this](const std::any& payload) {
    const auto* loaded = std::any_cast<NativeAdvLoadedData>(&payload);
    // An event without a name is unequal to any string, even an empty advName, so it is ignored
    // here.
    if (!loaded || loaded->userData.advName != advName) return;
    userData = loaded->userData;
    loadFromData(loaded->nativeData);
  });
  QFEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLICK_SUC, this, [this](const std::any& payload) {
    const auto* clicked = std::any_cast<AdvUserData>(&payload);
    if (!clicked || clicked->advName != advName) return;
    Timer::callLater(kCloseAfterClick, [this] { close(false); }, TimerOwner(this));
  });
}

void PanelLocalInterstitial::loadFromData(const std::optional<mgrAdv::NativeData>& nativeData) {
  show();
  // Emptied first, so new content replaces what is shown.
  fillEmpty();
  fillIcon(nativeData);
}

void PanelLocalInterstitial::initClickType() {
  // A later change of the mode does not reach an open popup: opened with 3, it keeps the
  // full-screen area even when the value becomes 2.
  if (bInited) return;
  bInited = true;
  ClickLayout layout = layoutOf(db::vex_db::native_insert_mode);
  buttonFull->setVisible(layout.full);
  // Hidden in every mode.
  buttonPanel->setVisible(false);
  buttonPanelSmall->setVisible(layout.small);
}

void PanelLocalInterstitial::fillIcon(const std::optional<mgrAdv::NativeData>& nativeData) {
  initClickType();
  if (state == PanelState::Fill || isDisposed()) return;
  if (!nativeData) {
    platform::log::info(kLogNoContent);
    fillEmpty();
    return;
  }
  advIcon->setVisible(true);
  advIcon->setURL(nativeData->url.value_or(""));
  advTitle->setText(nativeData->title.value_or(""));
  advDesc->setText(nativeData->desc.value_or(""));
  // Set once the nodes are written; from here taps count and a further fillIcon returns early.
  state = PanelState::Fill;
  platform::log::info(kLogFilled);
}

void PanelLocalInterstitial::fillEmpty() {
  initClickType();
  // None passes this test, so a first answer without content still clears the nodes; a repeat ends
  // here without a second log line.
  if (state == PanelState::Empty || isDisposed()) return;
  advIcon->setVisible(false);
  advTitle->setText("");
  advDesc->setText("");
  state = PanelState::Empty;
  platform::log::info(kLogEmpty);
}

void PanelLocalInterstitial::clickContent() {
  if (state != PanelState::Fill) return;
  mgrAdv::onNativeAdvClick(advName, userData ? &*userData : nullptr);
}

void PanelLocalInterstitial::on_click_button_close() { close(false); }
