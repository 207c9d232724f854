// Store fulfilment: how often each goods of pay_db was bought, under "store_data"; purchases
// started through the channel and fulfilled when the channel reports success (count, item,
// extras, "PAY_GOODS_SUCCESS", a tip). Receiving a pay item (item kind 6 naming goods in its
// payId) fulfils those goods like a payment. A component added during start-up; on its first
// frame it loads and completes the record and restores the free-ad allowance of the no-ads goods.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/IEventListener.h"
#include "framework/data/ItemTables.h"
#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

struct StoreItemInfo {
  std::string goodsId;
  int curBuyCount = 0;
};
GAME_FIELDS(StoreItemInfo, goodsId, curBuyCount)

// The step of a buy statistics event.
struct STORE_STATISTICS_STATE {
  static constexpr const char* SHOW = "0";
  static constexpr const char* BUY = "1";
  static constexpr const char* SUCCESS = "2";
};

class mgrStore : public platform::Component, public IEventListener {
 public:
  using PayRow = std::shared_ptr<db_d::pay_db>;

  static constexpr const char* kSaveKey = "store_data";
  // The no-ads goods: no banners and interstitials, and a daily allowance of free ad tickets.
  static constexpr const char* kNoAdsGoodsId = "2";
  static constexpr const char* kSuccessTip = "Buy {0} Success!";
  // Items of this kind stand for a purchase of the goods their payId names.
  static constexpr int kPayItemType = 6;

  static inline std::map<std::string, StoreItemInfo> m_data;
  // The goods ids as getKeyList last sorted them.
  static inline std::vector<std::string> keyList;

  // The store's calls into the channel (the payment and the ad manager), installed by the
  // composition. Unset: no allowance to restore, no ads switched off, no purchase started.
  struct Channel {
    std::function<int()> maxFreeAdvCount;
    std::function<void(int count)> resetMaxFreeAdvCount;
    std::function<void(bool on)> setNoBannerAndInst;
    // Shows the wait indicator and asks the channel to pay; success comes back as
    // "SDK_PAY_GOODS_SUC" with the goods id.
    std::function<void(const std::string& payCode, const std::string& goodsId)> openPay;
  };
  static inline Channel channel;

  void start() override;
  bool isListenerValid() override { return alive(); }

  // Starts a purchase of goods that have a pay_db row (nothing otherwise); an empty payCode
  // takes the row's.
  static void buyGoods(const std::string& goodsId, const std::string& payCode);
  // Fulfils a purchase: count, item, extras, "PAY_GOODS_SUCCESS", statistics and tip. Goods
  // without an entry are dropped; a fulfilment never re-enters itself for the same goods.
  static void paySuc(const std::string& goodsId);

  // 0 for goods never bought.
  static int getBuyCount(const std::string& goodsId);
  static bool isPaid(const std::string& goodsId) { return getBuyCount(goodsId) > 0; }
  // True while the goods may be bought again (maxBuyCount -1: no limit); false without a row.
  static bool getGoodsBuyState(const std::string& goodsId);

  // Store order (negative: first before second): buyable goods first, then by order; goods
  // without a row last.
  static int sort_pay_db_by_state(const PayRow& first, const PayRow& second);
  static int sort_state(const std::string& first, const std::string& second);
  // The recorded goods ids in store order, also kept in keyList.
  static std::vector<std::string> getKeyList();
  // None for an empty id or goods without an entry.
  static std::optional<StoreItemInfo> getGoodsInfo(const std::string& goodsId);

  // Grants the goods' item (shown with "ONLY_SHOW") when the row names an item that exists.
  static void getReward(const std::string& goodsId);
  // The extras some goods carry: no ads, roles, coins.
  static void onPayForProj71(const std::string& goodsId);

  static void saveData();

  static void resetForTests();

 private:
  static void onItemChange(const std::any& data);
  static void restoreFreeAdvCount();
};
