/*
 * Asks for consent to the privacy policy and stores the answer under kAgreeKey. That stored text
 * links one opening to the next: on_click_buttonYes() writes it, and onLoaded() reads it to decide
 * whether refusing is still offered.
 */
#include "channel/prompts/PanelPrivacyTip.h"

#include <any>

#include "channel/facade/mgrSdk.h"
#include "channel/prompts/PanelPrivacy.h"
#include "framework/data/FileRecord.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GButton.h"

PanelPrivacyTip::PanelPrivacyTip() {
  panelLayer = PANEL_LAYER::TOP;
  bOpenAndCloseAnim = true;
}

void PanelPrivacyTip::getExportNodeNames() {
  buttonPrivacy = ExportViewTool::bindButton(*this, "buttonPrivacy", [this] { on_click_buttonPrivacy(); });
  buttonNo = ExportViewTool::bindButton(*this, "buttonNo", [this] { on_click_buttonNo(); });
  buttonYes = ExportViewTool::bindButton(*this, "buttonYes", [this] { on_click_buttonYes(); });
}

// A missing and an empty record both show No; a stored "1" hides it.
void PanelPrivacyTip::onLoaded() { buttonNo->setVisible(FileRecord::getData(kAgreeKey).value_or("").empty()); }

void PanelPrivacyTip::on_click_buttonYes() {
  FileRecord::setData(kAgreeKey, "1");
  close(false);
}

// The channel ends the game; the tip stays until it does.
void PanelPrivacyTip::on_click_buttonNo() { mgrSdk::thirdExitGame(); }

void PanelPrivacyTip::on_click_buttonPrivacy() {
  // PanelPrivacy reads only the address, so the title stays unset.
  Director::openPanel<PanelPrivacy>(std::any(AdvanceSettingData{PanelPrivacy::policyUrl(), std::nullopt}), nullptr);
}
