/*
 * Shows the maps of the mode passed as context, with an optional ad in the first cell. onLoaded
 * settles bAdv, the renderer and mapList before fillList sets the cell count. The renderer and the
 * count both read bAdv, so clearing it in removeAdCell and refilling shifts the maps and shortens
 * the list together.
 */
#include "lobby/maplist/Panel_guanqia.h"

#include "channel/ads/mgrAdv.h"
#include "lobby/common/NativeAdCard.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/maplist/CustomMapItem.h"
#include "platform/ui/GList.h"
#include "platform/ui/GTween.h"
#include "progression/maps/mgrMap.h"

using namespace platform::ui;

Panel_guanqia::Panel_guanqia() { bOpenAndCloseAnim = true; }

void Panel_guanqia::getExportNodeNames() {
  barCoin = ExportViewTool::bindRequired<CustomCoinBar>(*this, "barCoin");
  barTuPoShi = ExportViewTool::bindRequired<CustomCoinBar>(*this, "barTuPoShi");
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  listMap = ExportViewTool::bindRequired<GList>(*this, "listMap");
}

// The pointer form of any_cast gives null instead of throwing, so an empty context, or one holding
// a type other than int, ends up as Normal.
int Panel_guanqia::mode() const {
  const auto* m = std::any_cast<int>(&context);
  return m ? *m : MapMode::Normal;
}

void Panel_guanqia::onLoaded() {
  const int m = mode();
  bAdv = mgrAdv::checkActive(kAdvName, false);
  barCoin->setVisible(m != MapMode::TaFang);
  barTuPoShi->setVisible(m == MapMode::TaFang);
  if (m == MapMode::TaFang) barTuPoShi->setItemId(kSapphireItemId);
  listMap->itemRenderer = [this](int index, GObject* obj) {
    auto* card = dynamic_cast<CustomMapItem*>(obj);
    if (!card) return;
    if (bAdv && index == 0) {
      card->setAdv(kAdvName);
      return;
    }
    // The ad takes cell 0, so with it cell 3 shows mapList[2]; without it cell 3 shows mapList[3].
    const size_t i = static_cast<size_t>(bAdv ? index - 1 : index);
    if (i < mapList.size()) card->setData(mapList[i]);
  };
  mgrMap::initPlayCount();
  mapList = mgrMap::getMapList(m);
  QFEventDispatcher::RegisterEvent(MSG::GAME_START, this, [this](const std::any&) { close(false); });
  NativeAdCard::listenCellEnd(this, kAdvName, [this] { removeAdCell(); });
  fillList();
}

void Panel_guanqia::onPanelOpenAnim(std::function<void()> onComplete) {
  PanelBase::onPanelOpenAnim(std::move(onComplete));
  if (!resNode) return;
  // The base call comes first because the fade to stop here is started by the opening animation;
  // the alpha is then set to 1, since a killed tween leaves it wherever it was.
  GTween::kill(resNode.get(), false, platform::ui::TweenProp::Alpha);
  resNode->setAlpha(1);
}

void Panel_guanqia::fillList() {
  listMap->setNumItems(static_cast<int>(mapList.size()) + (bAdv ? 1 : 0));
}

void Panel_guanqia::removeAdCell() {
  if (!bAdv) return;
  bAdv = false;
  fillList();
}

void Panel_guanqia::on_click_buttonBack() { close(false); }
