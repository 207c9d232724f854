// Store fulfilment: how often each goods of pay_db was bought, under "store_data". A component
// added during start-up; on its first frame it loads and completes the record and restores the
// free-ad allowance of the no-ads goods.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

struct StoreItemInfo {
  std::string goodsId;
  int curBuyCount = 0;
};
GAME_FIELDS(StoreItemInfo, goodsId, curBuyCount)

class mgrStore : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "store_data";
  // The no-ads goods: no banners and interstitials, and a daily allowance of free ad tickets.
  static constexpr const char* kNoAdsGoodsId = "2";

  static inline std::map<std::string, StoreItemInfo> m_data;

  // The store's calls into the channel (the ad manager's free-ad allowance), installed by the
  // composition. Unset: no allowance to restore.
  struct Channel {
    std::function<int()> maxFreeAdvCount;
    std::function<void(int count)> resetMaxFreeAdvCount;
  };
  static inline Channel channel;

  void start() override;

  // 0 for goods never bought.
  static int getBuyCount(const std::string& goodsId);
  static void saveData();

  static void resetForTests();
};
