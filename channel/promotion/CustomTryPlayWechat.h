// A tile of the reward promotion list: the promoted game's icon and, until its reward was
// received, the reward's amount.
#pragma once

#include <string>

#include "channel/records/SdkStruct.h"
#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GGroup;
class GImage;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomTryPlayWechat : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://channel/CustomTryPlayWechat";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // The icon at url; the count of the first reward pair (none without rewards); the reward group
  // only while bGeted is false.
  void setGameInfo(const std::string& url, const SdkStruct::RewardList& rewards, bool bGeted);

  int dataIndex = 0;
  platform::ui::GLoader* loaderIcon = nullptr;
  platform::ui::GImage* loaderItemIcon = nullptr;
  platform::ui::GTextField* labelItemAmount = nullptr;
  platform::ui::GGroup* groupReward = nullptr;
};
