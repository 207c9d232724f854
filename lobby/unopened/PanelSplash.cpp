/*
 * Shows a start menu whose channel buttons appear according to what the channel and its
 * configuration allow. updateButtonState decides the visibility of four buttons when the panel
 * loads, and the shortcut button is decided again when the SDK reports its shortcut state. Most
 * clicks go straight to mgrSdk or open another panel; starting the game also closes this one.
 */
#include "lobby/unopened/PanelSplash.h"

#include "battle_ui/hud/PanelGame.h"
#include "channel/facade/mgrSdk.h"
#include "channel/promotion/PanelTryToPlay.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "lobby/settings/PanelSetting.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

PanelSplash::PanelSplash() {
  panelStyle = PANEL_STYLE::FULL;
  bOpenAndCloseAnim = false;
}

void PanelSplash::getExportNodeNames() {
  buttonAddDesktop =
      ExportViewTool::bindButton(*this, "buttonAddDesktop", [] { mgrSdk::installShortcut(std::nullopt); });
  buttonRewardJump =
      ExportViewTool::bindButton(*this, "buttonRewardJump", [] { Director::openPanel<PanelTryToPlay>(); });
  buttonPrivacy = ExportViewTool::bindButton(*this, "buttonPrivacy", [] { mgrSdk::openAdvancedSetting(); });
  buttonLeisure = ExportViewTool::bindButton(*this, "buttonLeisure", [] { mgrSdk::openMoreWonderful(); });
  LLT_comJumpSingle = ExportViewTool::bindRequired<GComponent>(*this, "LLT_comJumpSingle");
  buttonSetting = ExportViewTool::bindButton(*this, "buttonSetting", [] { Director::openPanel<PanelSetting>(); });
  buttonStartGame = ExportViewTool::bindButton(*this, "buttonStartGame", [this] { on_click_buttonStartGame(); });
  groupChannelBtn = ExportViewTool::bindRequired<GGroup>(*this, "groupChannelBtn");
}

void PanelSplash::onWeight() {
  ObjExtentions::WidgetLeftTop(buttonSetting);
  ObjExtentions::WidgetLeftTop(groupChannelBtn);
}

void PanelSplash::onLoaded() {
  updateButtonState();
  // The shortcut state can arrive after the panel has loaded, so the first decision made by
  // updateButtonState may be out of date. The event corrects the shortcut button alone; the other
  // three keep their visibility from loading.
  QFEventDispatcher::RegisterEvent(BASE_MSG::SDK_GET_SHORTCUT_STATE_SUC, this,
                                   [this](const std::any&) { buttonAddDesktop->setVisible(shortcutButtonShown()); });
}

// Shared by the first pass and the event handler, so both apply the same rule: support without an
// installed shortcut shows the button, while an installed one hides it even where shortcuts are
// supported.
bool PanelSplash::shortcutButtonShown() {
  return db::vex_db::isSupportInstallShortcut && !mgrSdk::isInstallShortcut();
}

void PanelSplash::updateButtonState() {
  buttonAddDesktop->setVisible(shortcutButtonShown());
  buttonRewardJump->setVisible(mgrSdk::canRewardJumpOtherGame());
  // This setting is compared with 1 as a number, so a value of 2 hides the button just as 0 does.
  buttonPrivacy->setVisible(db::vex_db::b_advanced_setting == 1);
  buttonLeisure->setVisible(db::vex_db::isJumpLeisureEnabled);
}

void PanelSplash::on_click_buttonStartGame() {
  // What follows the close uses no member, so opening the battle screen does not depend on this
  // panel still existing. Keep it that way when adding steps here.
  close(false);
  Director::openPanel<PanelGame>();
}
