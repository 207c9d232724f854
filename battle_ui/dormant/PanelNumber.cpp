/*
 * Supplies number bars from the shared pool, building one from the UI package when the pool has
 * none; each hit message replaces lastBar, which releases this panel's hold on the previous bar.
 */
#include "battle_ui/dormant/PanelNumber.h"

#include "battle_ui/dormant/CustomScoreBar.h"
#include "framework/core/Pool.h"
#include "framework/core/QFEventDispatcher.h"
#include "platform/ui/UIPackage.h"

std::shared_ptr<CustomScoreBar> PanelNumber::takeBar() {
  if (auto bar = Pool::Inst().getByKey<CustomScoreBar>(CustomScoreBar::kPoolKey, false)) return bar;
  return std::dynamic_pointer_cast<CustomScoreBar>(platform::ui::UIPackage::createObjectFromURL(CustomScoreBar::URL));
}

void PanelNumber::onLoaded() {
  QFEventDispatcher::RegisterEvent(kHitMessage, this, [this](const std::any&) { lastBar = takeBar(); });
}
