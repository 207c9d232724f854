/*
 * Leads from the end of a battle to the share offer. openAfterBattle stops the recorder before it
 * asks whether the recording can be shared, gets a picture when takeBattlePhoto is set, and opens
 * the screen with it as the context. The loaded screen keeps the texture, hands it to the mask
 * loader and closes on the share-success event; Dispose destroys the texture.
 */
#include "channel/screens/PanelShare.h"

#include <any>

#include "channel/facade/mgrSdk.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "channel/screens/CustomMaskLoader.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ScaleButton.h"
#include "platform/assets/Asset.h"
#include "platform/core/Frame.h"
#include "platform/ui/GButton.h"

namespace {
const int kResetHook = platform::registerResetHook("PanelShare", [] { PanelShare::takeBattlePhoto = nullptr; });
}  // namespace

void PanelShare::openAfterBattle() {
  (void)kResetHook;
  mgrVideoRecorder::stopRecordGameVideo();
  if (!mgrVideoRecorder::canShareVideoRecord()) return;
  // Captures nothing, so it can still run after this function has returned, when the photo arrives
  // late.
  auto open = [](std::shared_ptr<platform::Texture2D> photo) {
    // A null photo becomes an empty context; onLoaded skips the picture for that as well as for a
    // null pointer.
    Director::openPanel<PanelShare>(photo ? std::any(photo) : std::any(), nullptr);
  };
  if (takeBattlePhoto)
    takeBattlePhoto(open);
  else
    open(nullptr);
}

PanelShare::PanelShare() { bOpenAndCloseAnim = true; }

void PanelShare::getExportNodeNames() {
  button_play = ExportViewTool::bindScaleButton(*this, "button_play", [this] { on_click_button_play(); });
  maskLoader = ExportViewTool::bindRequired<CustomMaskLoader>(*this, "maskLoader");
  btn_share = ExportViewTool::bindButton(*this, "btn_share", [this] { on_click_btn_share(); });
  button_close = ExportViewTool::bindButton(*this, "button_close", [this] { on_click_button_close(); });
}

void PanelShare::onLoaded() {
  if (const auto* photo = std::any_cast<std::shared_ptr<platform::Texture2D>>(&context); photo && *photo) {
    texture2d = *photo;
    maskLoader->setTexture(texture2d);
  }
  // The result screen stopped it already; this second stop finds nothing running.
  mgrVideoRecorder::stopRecordGameVideo();
  QFEventDispatcher::RegisterEvent(BASE_MSG::SDK_VIDEO_SHARE_SUC, this, [this](const std::any&) { onMsgVideoShareSuc(); });
}

void PanelShare::onMsgVideoShareSuc() { close(false); }

void PanelShare::on_click_btn_share() { mgrSdk::shareVideo("", ""); }

void PanelShare::on_click_button_play() { mgrSdk::shareVideo("", ""); }

void PanelShare::on_click_button_close() { close(false); }

void PanelShare::Dispose() {
  PanelBase::Dispose();
  context.reset();
  // The move empties the member first, so a second Dispose finds no texture to destroy. The mark
  // applies to the texture itself, whoever else still holds the pointer.
  if (auto texture = std::move(texture2d)) texture->markDestroyed();
  texture2d.reset();
}
