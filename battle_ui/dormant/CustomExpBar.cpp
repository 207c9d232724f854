/*
 * Polls GameManager::curExp on each update, so the text follows it without any event.
 */
#include "battle_ui/dormant/CustomExpBar.h"

#include "battle/controller/GameManager.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"

void CustomExpBar::getExportNodeNames() { textValue = ExportViewTool::bindRequired<platform::ui::GTextField>(*this, "textValue"); }

// The text is rewritten even when unchanged; 12.9 shows as 12.
void CustomExpBar::onUpdate() {
  CustomComponent::onUpdate();
  // The fraction is dropped.
  if (textValue) textValue->setText(std::to_string(static_cast<long long>(GameManager::curExp)));
}
