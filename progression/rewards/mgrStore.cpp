#include "progression/rewards/mgrStore.h"

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/vex_db.h"
#include "platform/core/Frame.h"

namespace {
// The whole reset also drops the composition's wiring; mgrStore::resetForTests alone keeps it.
const int kResetHook = platform::registerResetHook("mgrStore", [] {
  mgrStore::resetForTests();
  mgrStore::channel = {};
});
}

void mgrStore::start() {
  m_data = Tools::safeParseJson<std::map<std::string, StoreItemInfo>>(FileRecord::getData(kSaveKey).value_or(""));
  for (const auto& [id, row] : db::get_pay_db_map())
    if (!m_data.count(id)) m_data[id] = StoreItemInfo{id, 0};
  saveData();
  // The allowance bought with the no-ads goods survives a reset of the ad records.
  if (getBuyCount(kNoAdsGoodsId) > 0 && channel.maxFreeAdvCount && channel.resetMaxFreeAdvCount &&
      channel.maxFreeAdvCount() == 0)
    channel.resetMaxFreeAdvCount(db::vex_db::free_adv_count);
}

int mgrStore::getBuyCount(const std::string& goodsId) {
  auto it = m_data.find(goodsId);
  return it == m_data.end() ? 0 : it->second.curBuyCount;
}

void mgrStore::saveData() { FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(m_data))); }

void mgrStore::resetForTests() { m_data.clear(); }
