/*
 * Ties each switch to one setting through attach(): the current value goes into the switch once on
 * load, and from then on a change of the switch calls the matching setter. After loading, data
 * flows only from switch to setting, so a setting changed elsewhere does not move its switch while
 * the screen is open. The nodes have to be bound before onLoaded() uses them.
 */
#include "lobby/settings/Panel_shezhi.h"

#include <functional>

#include "battle/controller/GameManager.h"
#include "battle_ui/widgets/CustomSettingToggle.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "framework/audio/mgrSound.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

namespace {
// Shows the setting and, from now on, writes every change of the switch to it.
void attach(CustomSettingToggle* toggle, bool on, std::function<void(bool)> write) {
  toggle->setSelected(on);
  // The handler reads selected() when the change happens; the parameter "on" is only the starting
  // value. It owns the setter but holds the toggle as a plain pointer, which works because the
  // toggle's own event keeps the handler.
  toggle->onChanged().add([toggle, write = std::move(write)] { write(toggle->selected()); });
}
}  // namespace

void Panel_shezhi::getExportNodeNames() {
  textKefu = ExportViewTool::bindRequired<GTextField>(*this, "textKefu");
  debugNode = ExportViewTool::bindRequired<GLoader>(*this, "debugNode");
  buttonSound = ExportViewTool::bindRequired<CustomSettingToggle>(*this, "buttonSound");
  buttonMusic = ExportViewTool::bindRequired<CustomSettingToggle>(*this, "buttonMusic");
  buttonVideoRecord = ExportViewTool::bindRequired<CustomSettingToggle>(*this, "buttonVideoRecord");
  buttonEffect = ExportViewTool::bindRequired<CustomSettingToggle>(*this, "buttonEffect");
  buttonJoystick = ExportViewTool::bindRequired<CustomSettingToggle>(*this, "buttonJoystick");
  buttonDamageNumber = ExportViewTool::bindRequired<CustomSettingToggle>(*this, "buttonDamageNumber");
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { close(false); });
}

void Panel_shezhi::onLoaded() {
  // The setters are passed as plain functions, so these handlers hold nothing of the panel itself.
  attach(buttonSound, mgrSound::soundEnabled(), mgrSound::setSoundEnabled);
  attach(buttonMusic, mgrSound::musicEnabled(), mgrSound::setMusicEnabled);
  attach(buttonEffect, GameManager::bEffect(), GameManager::setBEffect);
  attach(buttonJoystick, GameManager::bJoyStick(), GameManager::setBJoyStick);
  attach(buttonDamageNumber, GameManager::bDamageNumber(), GameManager::setBDamageNumber);
  // Hiding the switch does not skip the next step: it is still given a state and a handler.
  buttonVideoRecord->setVisible(db::vex_db::isSupportRecordShare);
  attach(buttonVideoRecord, db::vex_db::isSupportRecordShare && mgrVideoRecorder::isSupportRecord(),
         mgrVideoRecorder::setUserOpenVideoRecord);
  textKefu->setText(db::vex_db::s_kefu_text);
  debugTap.attach(debugNode, [this] { close(false); });
}
