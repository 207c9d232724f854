#include "lobby/main/Panel_gongxihuode.h"

#include <any>

#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ItemInfo.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"

using namespace platform::ui;

// Its native close button reports the close as by the player.
Panel_gongxihuode::Panel_gongxihuode() : NativeAdPopup(true) { bOpenAndCloseAnim = false; }

void Panel_gongxihuode::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  buttonOk = ExportViewTool::bindButton(*this, "buttonOk", [this] { on_click_buttonOk(); });
  bindNativeAdNodes();
  buttonClose = ExportViewTool::bindButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
  textCount = ExportViewTool::bindRequired<GTextField>(*this, "textCount");
}

void Panel_gongxihuode::onLoaded() {
  if (const auto* item = std::any_cast<ItemInfo>(&context)) {
    auto row = db::get_item_db_map().get(item->itemId);
    spriteIcon->setURL(row ? row->icon : "");
    textCount->setText("+" + std::to_string(item->count));
    buttonClose->setVisible(false);
  } else {
    spriteIcon->setVisible(false);
    textCount->setVisible(false);
    buttonClose->setVisible(false);
  }
  tryShowNativeAdv();
}

void Panel_gongxihuode::tryShowNativeAdv() {
  if (!placeNativeAdv(kNativeAdPoint)) return;
  // The player confirms through the close button while the ad is on screen.
  buttonOk->setVisible(false);
  buttonClose->setVisible(true);
}

void Panel_gongxihuode::grant() {
  const auto* item = std::any_cast<ItemInfo>(&context);
  if (!item || item->reason == showItemType::ONLY_SHOW) return;
  if (item->itemId == ITEM_ID::EXP) {
    // Battle experience exists only in a battle; outside one it is dropped.
    if (GameManager::Inst) GameManager::Inst->addExp(static_cast<float>(item->count));
    return;
  }
  if (mItem::Inst) mItem::Inst->addItem(item->itemId, item->count, -1);
}

void Panel_gongxihuode::on_click_buttonOk() {
  // Closing stops further touches, so one popup grants once.
  if (isClosing()) return;
  grant();
  close(false);
}

void Panel_gongxihuode::on_click_buttonClose() { on_click_buttonOk(); }

void Panel_gongxihuode::Dispose() {
  NativeAdPopup::Dispose();
  GameManager::resume(PauseFlag::guang_xing_dian_ji);
}
