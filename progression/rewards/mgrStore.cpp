/*
 * Counts purchases per goods id and hands out what each one brings. buyGoods only asks the channel
 * to pay; the goods come later through paySuc, reached from the payment success event or from a
 * received pay item. paySuc raises the count, grants the row's item, saves, applies the fixed
 * extras and then tells the listeners. start has to run first, because it gives each pay_db row an
 * entry in the static m_data and paySuc drops ids without one. The same counts decide whether
 * goods can still be bought and how the list is sorted.
 */
#include "progression/rewards/mgrStore.h"

#include <algorithm>
#include <set>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "platform/codec/Format.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrRole.h"
#include "progression/seams/ProgressionSeams.h"

namespace {
// The whole reset also drops the composition's wiring; mgrStore::resetForTests alone keeps it.
const int kResetHook = platform::registerResetHook("mgrStore", [] {
  mgrStore::resetForTests();
  mgrStore::channel = {};
});

constexpr const char* kNoRowWarning = "mgrStore.buyGoods: goods [{0}] have no pay_db row";
constexpr const char* kNoPayWarning = "mgrStore.buyGoods: no payment channel; goods [{0}] not bought";
constexpr const char* kUnknownGoodsWarning = "mgrStore.paySuc: goods [{0}] are not in the store; dropped";
constexpr const char* kReenteredError = "mgrStore.paySuc: goods [{0}] fulfilled again from inside their own fulfilment; ignored";

// maxBuyCount -1: no limit.
constexpr int kUnlimitedBuyCount = 9999;

// Goods whose fulfilment is running (a grant of their own pay item must not fulfil them again).
std::set<std::string>& fulfilling() {
  static std::set<std::string> s;
  return s;
}

void addCoins(int amount) {
  if (mItem::Inst) mItem::Inst->addItem(ITEM_ID::COIN, amount, -1);
}
}  // namespace

void mgrStore::start() {
  (void)kResetHook;
  m_data.clear();
  FileRecord::readEntries(kSaveKey, m_data, "mgrStore");
  // Rows new to the table start at 0, while stored counts stay as they are.
  for (const auto& [id, row] : db::get_pay_db_map())
    if (!m_data.count(id)) m_data[id] = StoreItemInfo{id, 0};
  saveData();
  // The pointer form of any_cast gives null for another type instead of throwing, so an event with
  // a different payload is ignored.
  QFEventDispatcher::RegisterEvent(BASE_MSG::SDK_PAY_GOODS_SUC, this, [](const std::any& data) {
    if (auto* id = std::any_cast<std::string>(&data); id && !id->empty()) paySuc(*id);
  });
  QFEventDispatcher::RegisterEvent(MSG::ITEM_CHANGE, this, onItemChange);
  // The allowance bought with the no-ads goods survives a reset of the ad records.
  if (getBuyCount(kNoAdsGoodsId) > 0 && channel.maxFreeAdvCount && channel.maxFreeAdvCount() == 0)
    restoreFreeAdvCount();
}

// Gaining one item of kind 6 with payId "5" calls paySuc("5"): one more purchase, the role and
// 3000 coins. Losing one has a negative changeCount and stops at the last test.
void mgrStore::onItemChange(const std::any& data) {
  auto e = std::any_cast<std::shared_ptr<ItemChangeEvent>>(&data);
  if (!e || !*e || !(*e)->itemDb) return;
  const auto& item = *(*e)->itemDb;
  // Only a pay item received counts as a purchase; giving one up fulfils nothing.
  if (item.type == kPayItemType && !item.payId.empty() && (*e)->changeCount > 0) paySuc(item.payId);
}

void mgrStore::restoreFreeAdvCount() {
  if (channel.resetMaxFreeAdvCount) channel.resetMaxFreeAdvCount(db::vex_db::free_adv_count);
}

// ---- purchases -------------------------------------------------------------------------------------

void mgrStore::buyGoods(const std::string& goodsId, const std::string& payCode) {
  auto row = db::get_pay_db_map().get(goodsId);
  if (!row) {
    platform::log::warning(platform::codec::formatText(kNoRowWarning, goodsId));
    return;
  }
  if (!channel.openPay) {
    platform::log::warning(platform::codec::formatText(kNoPayWarning, goodsId));
    return;
  }
  channel.openPay(payCode.empty() ? row->payCode : payCode, goodsId);
  // The BUY step is reported once the request is out, before its outcome is known; the count
  // changes only in paySuc.
  if (row->statistics > 0)
    ProgressionSeams::statisOnBuyAction(std::to_string(row->statistics), goodsId, STORE_STATISTICS_STATE::BUY);
}

void mgrStore::paySuc(const std::string& goodsId) {
  auto entry = m_data.find(goodsId);
  if (goodsId.empty() || entry == m_data.end()) {
    platform::log::warning(platform::codec::formatText(kUnknownGoodsWarning, goodsId));
    return;
  }
  if (fulfilling().count(goodsId)) {
    platform::log::error(platform::codec::formatText(kReenteredError, goodsId));
    return;
  }
  {
    // Goods whose own item is a pay item naming them would otherwise fulfil themselves forever.
    struct Running {
      // A reference is enough, since goodsId outlives this block. The destructor takes the id out
      // again even when a grant throws; an id left behind would block later purchases of the same
      // goods.
      const std::string& id;
      explicit Running(const std::string& goods) : id(goods) { fulfilling().insert(id); }
      ~Running() { fulfilling().erase(id); }
    } running(goodsId);
    // The count rises before the grant, so code reached from the grant already sees the goods as
    // bought.
    entry->second.curBuyCount += 1;
    getReward(goodsId);
    saveData();
    onPayForProj71(goodsId);
  }

  // The guard has ended here, so a listener that fulfils the same goods again counts as a new
  // purchase.
  QFEventDispatcher::DispatchEventImm(MSG::PAY_GOODS_SUCCESS, goodsId);
  if (auto row = db::get_pay_db_map().get(goodsId)) {
    if (row->statistics > 0)
      ProgressionSeams::statisOnBuyAction(std::to_string(row->statistics), goodsId, STORE_STATISTICS_STATE::SUCCESS);
    mgrAlert::alertText(platform::codec::formatText(kSuccessTip, ObjExtentions::Lang(row->name)));
  }
}

void mgrStore::getReward(const std::string& goodsId) {
  auto row = db::get_pay_db_map().get(goodsId);
  // Goods that name no item, or one missing from the item table, skip both popup and grant; their
  // extras still follow in paySuc.
  if (!row || row->getItemId.empty() || !db::get_item_db_map().get(row->getItemId)) return;
  ItemInfo item{row->getItemId, row->getCount, showItemType::ONLY_SHOW};
  ProgressionSeams::openRewardPopup(item);
  if (mItem::Inst) mItem::Inst->addItem(item.itemId, item.count, -1);
}

void mgrStore::onPayForProj71(const std::string& goodsId) {
  if (goodsId == kNoAdsGoodsId) {
    if (channel.setNoBannerAndInst) channel.setNoBannerAndInst(true);
    restoreFreeAdvCount();
  } else if (goodsId == "4") {
    mgrRole::getRole("150", false);
    mgrRole::getRole("170", false);
    addCoins(1000);
  } else if (goodsId == "5") {
    mgrRole::getRole("cdk_1060", false);
    addCoins(3000);
  } else if (goodsId == "6") {
    addCoins(10000);
  } else if (goodsId == "7") {
    addCoins(40000);
  } else if (goodsId == "8") {
    mgrRole::unlockAllRole();
  }
  // "3" (the tower-defence gift) has none here: the battle reads its purchase.
}

// ---- queries -----------------------------------------------------------------------------------------

int mgrStore::getBuyCount(const std::string& goodsId) {
  auto it = m_data.find(goodsId);
  return it == m_data.end() ? 0 : it->second.curBuyCount;
}

bool mgrStore::getGoodsBuyState(const std::string& goodsId) {
  auto row = db::get_pay_db_map().get(goodsId);
  if (!row) return false;
  // With maxBuyCount 1, goods never bought give 0 < 1 and are open; after one purchase 1 < 1 is
  // false. A maxBuyCount of 0 is closed from the start.
  const int max = row->maxBuyCount == -1 ? kUnlimitedBuyCount : row->maxBuyCount;
  return getBuyCount(goodsId) < max;
}

int mgrStore::sort_pay_db_by_state(const PayRow& first, const PayRow& second) {
  // Goods without a row (left in the record after the table dropped them) go last.
  if (!first || !second) return first ? -1 : (second ? 1 : 0);
  const bool a = getGoodsBuyState(first->id);
  const bool b = getGoodsBuyState(second->id);
  // State outranks order: buyable goods with order 5 come before sold-out goods with order 1. Only
  // goods in the same state are compared by order.
  if (a != b) return a ? -1 : 1;
  return first->order - second->order;
}

int mgrStore::sort_state(const std::string& first, const std::string& second) {
  return sort_pay_db_by_state(db::get_pay_db_map().get(first), db::get_pay_db_map().get(second));
}

std::vector<std::string> mgrStore::getKeyList() {
  std::vector<std::string> ids;
  for (const auto& [id, info] : m_data) ids.push_back(id);
  // The map yields ids in text order, and the stable sort keeps that order for ties, such as
  // several ids without a row.
  std::stable_sort(ids.begin(), ids.end(),
                   [](const std::string& a, const std::string& b) { return sort_state(a, b) < 0; });
  keyList = ids;
  return ids;
}

std::optional<StoreItemInfo> mgrStore::getGoodsInfo(const std::string& goodsId) {
  auto it = m_data.find(goodsId);
  if (goodsId.empty() || it == m_data.end()) return std::nullopt;
  return it->second;
}

void mgrStore::saveData() { FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(m_data))); }

void mgrStore::resetForTests() {
  m_data.clear();
  keyList.clear();
  fulfilling().clear();
}
