/*
 * Shows one number of the battle, fed in two ways. For battle totals onUpdate reads GameManager on
 * each update, by state; for an item the count is read when it is set and again on
 * GAME_ITEM_CHANGE. Both go through _countValue, which holds what was last shown and spares the
 * text a rewrite when nothing changed. setIcon and setItem switch between the two ways.
 */
#include "battle_ui/widgets/CustomCounterBar.h"

#include <cmath>

#include "battle/controller/GameManager.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/codec/Format.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

void CustomCounterBar::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  textCoinCount = ExportViewTool::bindRequired<GTextField>(*this, "textCoinCount");
  barRes = ExportViewTool::bindRequired<GComponent>(*this, "barRes");
  spriteResBar = ExportViewTool::bindRequired<GImage>(*this, "spriteResBar");
}

void CustomCounterBar::onCreate() {
  QFEventDispatcher::RegisterEvent(MSG::GAME_ITEM_CHANGE, this, [this](const std::any&) { onMsgGameItemChange(); });
}

int CustomCounterBar::battleItemCount(const std::string& id) {
  if (!GameManager::Inst) return 0;
  auto it = GameManager::Inst->item_date.find(id);
  return it == GameManager::Inst->item_date.end() ? 0 : it->second;
}

void CustomCounterBar::setIcon(int value) {
  state = value;
  // A negative state such as Item has no page, so the controller keeps its current one.
  if (auto* c = getControllerAt(0); c && value >= 0) c->setSelectedIndex(value);
  // With the id empty, item changes no longer write into a bar that follows a total.
  itemId.clear();
}

void CustomCounterBar::setItem(const std::string& id) {
  itemId = id;
  auto row = db::get_item_db_map().get(id);
  if (spriteIcon) spriteIcon->setURL(row ? row->icon : "");
  setIntValue(battleItemCount(id));
  // Item has no case in onUpdate, so a total followed before cannot overwrite the item's count.
  state = State::Item;
}

void CustomCounterBar::setIntValue(int value) {
  // _countValue starts at -1, so a first count of 0 is still written.
  if (value == _countValue) return;
  _countValue = value;
  if (textCoinCount) textCoinCount->setText(std::to_string(value));
}

void CustomCounterBar::onMsgGameItemChange() {
  if (!itemId.empty()) setIntValue(battleItemCount(itemId));
}

void CustomCounterBar::onUpdate() {
  CustomComponent::onUpdate();
  switch (state) {
    case State::Coin: setIntValue(GameManager::totalCoin); break;
    case State::Kill: setIntValue(GameManager::killCount); break;
    case State::Exp: setIntValue(static_cast<int>(GameManager::curExp)); break;
    case State::TuPoShi: setIntValue(GameManager::totalTuPoShi); break;
    case State::Gem: {
      float gems = GameManager::curDiamond;
      float cap = GameManager::curMaxDiamond;
      int whole = static_cast<int>(std::floor(gems));
      int wholeCap = static_cast<int>(std::floor(cap));
      // Both whole parts in one key: floor(gems + cap) misses a fractional cap and opposite moves.
      int key = whole * 100003 + wholeCap;
      if (key != _countValue) {
        _countValue = key;
        if (textCoinCount) textCoinCount->setText(platform::codec::formatText("{0}/{1}", whole, wholeCap));
      }
      // The bar shows the fraction toward the next gem, 0.7 for 3.7 gems. At the cap it is full,
      // where a whole number would otherwise give 0.
      if (spriteResBar) spriteResBar->setFillAmount(gems >= cap ? 1.0f : gems - std::floor(gems));
      break;
    }
    default: break;
  }
}
