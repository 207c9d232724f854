/*
 * Lists the map's roles and, while bAdv is set, puts a native ad cell in front of them. onLoaded
 * fixes the roles and the flag once, installs the renderer and fills the list; when the ad cell
 * ends, removeAdCell clears the flag and refills, so the same renderer shifts each role up by one.
 */
#include "lobby/roleselect/Panel_juesexuanze.h"

#include "battle/controller/GameManager.h"
#include "channel/ads/mgrAdv.h"
#include "lobby/common/NativeAdCard.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/roleselect/CustomRoleItem.h"
#include "platform/core/Log.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrRole.h"

using namespace platform::ui;

namespace {
constexpr const char* kNormalLog = "---> on_click_buttonNormal";
constexpr const char* kSuperLog = "---> on_click_buttonSuper";
}  // namespace

Panel_juesexuanze::Panel_juesexuanze() { bOpenAndCloseAnim = true; }

void Panel_juesexuanze::getExportNodeNames() {
  listProp = ExportViewTool::bindRequired<GList>(*this, "listProp");
  listRole = ExportViewTool::bindRequired<GList>(*this, "listRole");
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  buttonNormal = ExportViewTool::bindButton(*this, "buttonNormal", [] { platform::log::info(kNormalLog); });
  buttonSuper = ExportViewTool::bindButton(*this, "buttonSuper", [] { platform::log::info(kSuperLog); });
  barCoin = ExportViewTool::bindRequired<CustomCoinBar>(*this, "barCoin");
}

void Panel_juesexuanze::onLoaded() {
  allRoles = mgrRole::getAllRole(GameManager::mapId());
  bAdv = mgrAdv::checkActive(kAdvName, false);
  // The property list is never filled.
  listProp->itemRenderer = [](int, GObject*) {};
  listRole->itemRenderer = [this](int index, GObject* obj) {
    auto* card = dynamic_cast<CustomRoleItem*>(obj);
    if (!card) return;
    if (bAdv && index == 0) {
      card->setAdv(kAdvName);
      return;
    }
    // The ad takes cell 0 and pushes the roles down by one: with the ad and three roles there are
    // four cells, and cell 1 shows allRoles[0]. Without it, cell and role index agree.
    const size_t i = static_cast<size_t>(bAdv ? index - 1 : index);
    if (i < allRoles.size()) card->setData(allRoles[i]);
  };
  QFEventDispatcher::RegisterEvent(MSG::GAME_START, this, [this](const std::any&) { close(false); });
  NativeAdCard::listenCellEnd(this, kAdvName, [this] { removeAdCell(); });
  // Comes last, because it renders with the flag, the roles and the renderer set above.
  fillList();
}

void Panel_juesexuanze::fillList() {
  listRole->setNumItems(static_cast<int>(allRoles.size()) + (bAdv ? 1 : 0));
}

void Panel_juesexuanze::removeAdCell() {
  // A repeated end signal changes nothing.
  if (!bAdv) return;
  bAdv = false;
  fillList();
}

void Panel_juesexuanze::on_click_buttonBack() { close(false); }
