/*
 * Connects the screen's press nodes with the settings and keeps their pages in step. A tap reads
 * the page shown to decide the new value, writes it through a static manager, and redraw() then
 * reads the settings back into the pages. No setting is stored here, so a page shows what the
 * manager reports, not what the tap asked for. getExportNodeNames() has to run before onLoaded(),
 * which looks the controllers up on the bound nodes.
 */
#include "lobby/settings/PanelSetting.h"

#include "channel/facade/mgrSdk.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "framework/audio/mgrSound.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

namespace {
constexpr const char* kStateController = "state";
constexpr const char* kVideoController = "video";
constexpr const char* kAdvanceController = "advanceSetting";

// The page runs against the flag: true gives 0, false gives 1. turnsOn() reads the same mapping
// back, so the two must change together.
int pageOf(bool on) { return on ? 0 : 1; }
void select(Controller* c, int page) {
  if (c) c->setSelectedIndex(page);
}
// On page 1 (off) at the click: the click turns the setting on, and off from page 0.
bool turnsOn(const Controller* c) { return c && c->selectedIndex() == 1; }
}  // namespace

PanelSetting::PanelSetting() { bOpenAndCloseAnim = true; }

void PanelSetting::getExportNodeNames() {
  debugNode = ExportViewTool::bindRequired<GLoader>(*this, "debugNode");
  buttonClose = ExportViewTool::bindButton(*this, "buttonClose", [this] { close(false); });
  buttonSwitchMusic = ExportViewTool::bindRequired<GComponent>(*this, "buttonSwitchMusic");
  // The handler relies on the page still showing the old value. With music on the page is 0,
  // turnsOn() gives false, the setting is switched off and redraw() moves to page 1.
  ExportViewTool::bindScaleButton(*this, "buttonSwitchMusic", [this] {
    mgrSound::setMusicEnabled(turnsOn(musicCtrl));
    redraw();
  });
  buttonSwitchEffect = ExportViewTool::bindRequired<GComponent>(*this, "buttonSwitchEffect");
  ExportViewTool::bindScaleButton(*this, "buttonSwitchEffect", [this] {
    mgrSound::setSoundEnabled(turnsOn(soundCtrl));
    redraw();
  });
  buttonSwithchVideo = ExportViewTool::bindRequired<GComponent>(*this, "buttonSwithchVideo");
  ExportViewTool::bindScaleButton(*this, "buttonSwithchVideo", [this] {
    mgrVideoRecorder::setUserOpenVideoRecord(turnsOn(videoRecordUsrCtrl));
    redraw();
  });
  LB_buttonNativeBannerGo = ExportViewTool::bindButton(*this, "LB_buttonNativeBannerGo",
                                                       [] { platform::log::info(kNativeBannerLog); });
  buttonAdvanceSetting =
      ExportViewTool::bindButton(*this, "buttonAdvanceSetting", [] { mgrSdk::openAdvancedSetting(); });
  labelMail = ExportViewTool::bindRequired<GTextField>(*this, "labelMail");
}

void PanelSetting::onLoaded() {
  musicCtrl = buttonSwitchMusic->getController(kStateController);
  soundCtrl = buttonSwitchEffect->getController(kStateController);
  videoRecordUsrCtrl = buttonSwithchVideo->getController(kStateController);
  videoRecordVexCtrl = resNode->getController(kVideoController);
  // Only the exact value 1 gives page 0. This page is set once per load, as redraw() leaves it
  // alone.
  select(resNode->getController(kAdvanceController), db::vex_db::b_advanced_setting == 1 ? 0 : 1);
  labelMail->setText(db::vex_db::s_kefu_text);
  redraw();
  debugTap.attach(debugNode, [this] { close(false); });
}

void PanelSetting::redraw() {
  select(musicCtrl, pageOf(mgrSound::musicEnabled()));
  select(soundCtrl, pageOf(mgrSound::soundEnabled()));
  // This page follows the channel's support for recording, while the next one follows the player's
  // own choice.
  select(videoRecordVexCtrl, pageOf(db::vex_db::isSupportRecordShare));
  select(videoRecordUsrCtrl, pageOf(mgrVideoRecorder::getUserOpenVideoRecord()));
}
