#include "progression/inventory/mItem.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "framework/core/MSG.h"
#include "framework/core/Pool.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "progression/inventory/mAutoIncreaseItem.h"

namespace {
// The whole reset also drops the composition's wiring; mItem::resetForTests alone keeps it.
const int kResetHook = platform::registerResetHook("mItem", [] {
  mItem::resetForTests();
  mItem::statisOnAddItemAmount = nullptr;
});
}

void mItem::awake() { Inst = platform::Ptr<mItem>::from(this); }

void mItem::start() { loadRecord(); }

void mItem::loadRecord() {
  m_data.clear();
  std::string text = FileRecord::getData(kSaveKey).value_or("");
  if (!text.empty()) {
    try {
      m_data = platform::codec::parseJson(text).get<std::map<std::string, RecoreItemInfo>>();
    } catch (const std::exception& e) {
      platform::log::error(std::string("mItem.loadRecord error:") + e.what());
      m_data.clear();
    }
  }
  // New players, and items added to the configuration later, start with the configured amount.
  bool added = false;
  for (const auto& [id, row] : db::get_item_db_map()) {
    if (m_data.count(id)) continue;
    m_data[id] = RecoreItemInfo{row->initCount, false};
    added = true;
  }
  if (added) saveRecord();
}

void mItem::saveRecord() {
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(m_data)));
}

int mItem::getItemAmount(const std::string& itemId) {
  if (mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->refresh(itemId);
  auto it = m_data.find(itemId);
  return it == m_data.end() ? 0 : it->second.amount;
}

int mItem::addItem(const std::string& itemId, int count, int reason) {
  if (count <= 0) return 0;
  int last = getItemAmount(itemId);
  auto itemDb = db::get_item_db(itemId);
  if (!itemDb) {
    platform::log::error(fmt::format("mItem.addItem: no item_db row for [{}]", itemId));
    return 0;
  }
  // Saturate instead of wrapping past the 32-bit range.
  int next = static_cast<int>(std::min<int64_t>(int64_t{last} + count, INT32_MAX));
  m_data[itemId] = RecoreItemInfo{next, false};
  saveRecord();

  auto e = Pool::Inst().getByKey<ItemChangeEvent>(ItemChangeEvent::kPoolKey);
  e->uid = uid;
  e->itemId = itemId;
  e->count = next;
  e->lastCount = last;
  e->changeCount = next - last;
  e->itemDb = itemDb;
  e->reason = reason;

  // One row per reason decides whether additions (or else removals) of that reason are reported.
  auto statisRow = db::get_item_add_sub_statis_db_arr().get(reason);
  if (statisRow && statisRow->bAddItem && statisOnAddItemAmount)
    statisOnAddItemAmount(itemId, next - last, std::to_string(reason));

  QFEventDispatcher::DispatchEventImm(MSG::ITEM_CHANGE, e);
  e->itemDb.reset();
  Pool::Inst().putByKey(ItemChangeEvent::kPoolKey, e);
  return 0;
}

void mItem::resetForTests() { Inst.reset(); }
