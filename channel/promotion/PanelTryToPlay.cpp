/*
 * Asks the SDK facade for the reward games on load and shows the answer as a list of tiles. The
 * answer comes back as a message, passes the type check and lands in datas, which both the tile
 * renderer and the tap handler index. A tap hands the chosen game's index to the facade and closes
 * the screen.
 */
#include "channel/promotion/PanelTryToPlay.h"

#include <any>

#include "channel/facade/mgrSdk.h"
#include "channel/promotion/CustomTryPlayWechat.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"

using namespace platform::ui;

PanelTryToPlay::PanelTryToPlay() { bOpenAndCloseAnim = true; }

void PanelTryToPlay::getExportNodeNames() {
  button_close = ExportViewTool::bindButton(*this, "button_close", [this] { on_click_button_close(); });
  list = ExportViewTool::bindRequired<GList>(*this, "list");
}

void PanelTryToPlay::onLoaded() {
  list->itemRenderer = [this](int index, GObject* item) { renderItem(index, item); };
  list->setNumItems(0);
  list->onClickItem().add([this](EventContext& ctx) {
    if (auto* const* tile = std::any_cast<GObject*>(&ctx.data)) onClickItem(*tile);
  });
  mgrSdk::openJump(JUMP_TYPE, 0);
  QFEventDispatcher::RegisterEvent(BASE_MSG::SDK_OPEN_JUMP_RESULT, this, [this](const std::any& payload) {
    if (const auto* e = std::any_cast<SdkStruct::R_openJumpGame>(&payload)) onMsgOpenJumpResult(*e);
  });
}

void PanelTryToPlay::onMsgOpenJumpResult(const SdkStruct::R_openJumpGame& e) {
  // The icon view listens to the same message for type "single", so its answers end here.
  if (e.type != JUMP_TYPE) return;
  fillData(e.jumpInfo);
}

void PanelTryToPlay::fillData(const std::optional<std::vector<SdkStruct::JumpInfoData>>& jumpInfo) {
  // An empty answer leaves datas empty, so a later one can still fill the list: answers of 0, 3
  // and 5 games end with 3 tiles.
  if (!datas.empty()) return;
  datas = jumpInfo.value_or(std::vector<SdkStruct::JumpInfoData>{});
  list->setNumItems(static_cast<int>(datas.size()));
}

void PanelTryToPlay::renderItem(int index, GObject* item) {
  auto* tile = dynamic_cast<CustomTryPlayWechat*>(item);
  if (!tile || index < 0 || index >= static_cast<int>(datas.size())) return;
  const auto& game = datas[static_cast<size_t>(index)];
  // The tap handler receives only the tile object, so the tile carries its own position in datas.
  tile->dataIndex = index;
  tile->setGameInfo(game.url.value_or(""), game.rewards, game.bReceived);
}

void PanelTryToPlay::onClickItem(GObject* item) {
  auto* tile = dynamic_cast<CustomTryPlayWechat*>(item);
  if (!tile || tile->dataIndex < 0 || tile->dataIndex >= static_cast<int>(datas.size())) return;
  mgrSdk::jumpOtherGame(datas[static_cast<size_t>(tile->dataIndex)].index.value_or(""), JUMP_TYPE, "");
  close(false);
}

void PanelTryToPlay::on_click_button_close() { close(false); }
