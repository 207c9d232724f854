/*
 * Fills one tile of the promotion list. getExportNodeNames has to bind the children before
 * setGameInfo runs, because setGameInfo writes straight through those pointers.
 */
#include "channel/promotion/CustomTryPlayWechat.h"

#include "platform/ui/GBasic.h"

using namespace platform::ui;

void CustomTryPlayWechat::getExportNodeNames() {
  loaderIcon = ExportViewTool::bindRequired<GLoader>(*this, "loaderIcon");
  loaderItemIcon = ExportViewTool::bindRequired<GImage>(*this, "loaderItemIcon");
  labelItemAmount = ExportViewTool::bindRequired<GTextField>(*this, "labelItemAmount");
  groupReward = ExportViewTool::bindRequired<GGroup>(*this, "groupReward");
}

void CustomTryPlayWechat::setGameInfo(const std::string& url, const SdkStruct::RewardList& rewards, bool bGeted) {
  loaderIcon->setURL(url);
  // A pair too short to hold a count shows none, like an empty list.
  bool hasAmount = rewards && !rewards->empty() && (*rewards)[0].size() > 1;
  // Rewards of {{7, 20}} show "20"; pairs after the first are not shown.
  labelItemAmount->setText(hasAmount ? std::to_string((*rewards)[0][1]) : "");
  groupReward->setVisible(!bGeted);
}
