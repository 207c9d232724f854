/*
 * Keeps the amounts in m_data and writes the whole map out after a change. getItemAmount first
 * lets mAutoIncreaseItem credit what is due, which may come back in through addItem before the
 * outer read returns. Additions, removals and direct writes then follow one order: read the old
 * amount, store the new one, save, and dispatch the event. sellItem is built from a removal and an
 * addition, while the lists by type look at the stored entries without a top-up.
 */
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
#include "progression/seams/ProgressionSeams.h"

namespace {
const int kResetHook = platform::registerResetHook("mItem", [] { mItem::resetForTests(); });
}

void mItem::awake() { Inst = platform::Ptr<mItem>::from(this); }

void mItem::start() { loadRecord(); }

void mItem::loadRecord() {
  m_data.clear();
  FileRecord::readEntries(kSaveKey, m_data, "mItem.loadRecord error");
  // New players, and items added to the configuration later, start with the configured amount.
  bool added = false;
  for (const auto& [id, row] : db::get_item_db_map()) {
    // Presence decides, not the amount: an item spent down to 0 keeps its entry and is not given
    // initCount again.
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
  // The lookup comes after the top-up, which may have written this entry through addItem.
  auto it = m_data.find(itemId);
  return it == m_data.end() ? 0 : it->second.amount;
}

int mItem::addItem(const std::string& itemId, int count, int reason) {
  if (count <= 0) return 0;
  // This read can credit a refill and announce it as a change of its own, so `last` already
  // includes it and the event below covers just `count`.
  int last = getItemAmount(itemId);
  // Looked up silently: the one error line below names the caller's fault.
  if (!db::get_item_db_map().get(itemId)) {
    platform::log::error(fmt::format("mItem.addItem: no item_db row for [{}]", itemId));
    return 0;
  }
  // Saturate instead of wrapping past the 32-bit range.
  int next = static_cast<int>(std::min<int64_t>(int64_t{last} + count, INT32_MAX));
  // The announced change is what was really stored: 2147483640 plus 10 gives 2147483647, a change
  // of 7.
  m_data[itemId] = RecoreItemInfo{next, false};
  saveRecord();
  announce(itemId, next, last, reason);
  return 0;
}

bool mItem::subItem(const std::string& itemId, int count, int reason) {
  if (count <= 0) return true;
  if (itemId.empty()) return false;
  int last = getItemAmount(itemId);
  // The comparison uses the topped-up amount, so a refill due now can pay for the removal. A
  // missing entry reads as 0 and fails here, so a removal does not create one.
  if (last < count) return false;
  m_data[itemId] = RecoreItemInfo{last - count, false};
  saveRecord();
  announce(itemId, last - count, last, reason);
  return true;
}

void mItem::announce(const std::string& itemId, int count, int lastCount, int reason) {
  auto e = Pool::Inst().getByKey<ItemChangeEvent>(ItemChangeEvent::kPoolKey);
  // The pooled object may still hold the values of an earlier change, so each field is written
  // anew; a field added to the event must be set here too.
  e->uid = uid;
  e->itemId = itemId;
  e->count = count;
  e->lastCount = lastCount;
  e->changeCount = count - lastCount;
  // Null is possible, because subItem accepts an id without a row; listeners have to check it.
  e->itemDb = db::get_item_db_map().get(itemId);
  e->reason = reason;

  // One row per reason decides whether additions (or else removals) of that reason are reported.
  if (auto statisRow = db::get_item_add_sub_statis_db_arr().get(reason)) {
    const std::string reasonText = std::to_string(reason);
    if (e->changeCount > 0 && statisRow->bAddItem)
      ProgressionSeams::statisOnAddItemAmount(itemId, e->changeCount, reasonText);
    else if (e->changeCount < 0 && !statisRow->bAddItem)
      ProgressionSeams::statisOnSubItemAmount(itemId, -e->changeCount, reasonText);
  }

  // The new amount is stored before listeners run, so one that reads the inventory sees it. A
  // listener that changes an item causes a nested announcement before this one ends.
  QFEventDispatcher::DispatchEventImm(MSG::ITEM_CHANGE, e);
  // Dropping the row keeps an idle pooled event from holding on to it.
  e->itemDb.reset();
  Pool::Inst().putByKey(ItemChangeEvent::kPoolKey, e);
}

bool mItem::enoughItem(const std::string& itemId, int count) { return count <= 0 || getItemAmount(itemId) >= count; }

bool mItem::isOwned(const std::string& itemId) { return getItemAmount(itemId) > 0; }

std::vector<std::string> mItem::getItemByType(int type) const {
  std::vector<std::string> out;
  // Ids are ordered as text, so "13" comes before "2".
  for (const auto& [id, entry] : m_data) {
    if (entry.amount <= 0) continue;
    auto row = db::get_item_db_map().get(id);
    if (row && row->type == type) out.push_back(id);
  }
  return out;
}

// Counts different ids, not units: two held ids with 50 each give 2.
int mItem::getItemCountByType(int type) const { return static_cast<int>(getItemByType(type).size()); }

std::vector<std::string> mItem::getAllItem(int type) {
  std::vector<std::string> out;
  for (const auto& [id, row] : db::get_item_db_map())
    if (row->type == type) out.push_back(id);
  return out;
}

bool mItem::isItemRepeated(const std::string& itemId) {
  if (mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->refresh(itemId);
  auto it = m_data.find(itemId);
  return it != m_data.end() && it->second.bRepeated;
}

void mItem::sellItem(const std::string& itemId, int count) {
  // With nothing held this stays 0; the removal then succeeds without a change and the payment of
  // 0 is ignored by addItem.
  if (count <= 0) count = getItemAmount(itemId);
  // Payment follows only a successful removal, so a failed sale gives nothing.
  if (!subItem(itemId, count, -1)) return;
  auto row = db::get_item_db_map().get(itemId);
  if (!row || row->sellItemId.empty()) return;
  // The product is taken in 64 bits and capped before the cast: 4 sold at 3 pay 12, and a huge
  // sale pays 2147483647 at most.
  int64_t pay = std::min<int64_t>(int64_t{count} * row->sellPrice, INT32_MAX);
  addItem(row->sellItemId, static_cast<int>(pay), -1);
}

void mItem::setItem(const std::string& itemId, int count) {
  if (itemId.empty() || count < 0) return;
  // Comparing after the top-up means a due refill is credited and announced first, and the event
  // below carries the difference from that amount.
  int last = getItemAmount(itemId);
  if (count == last) return;
  m_data[itemId] = RecoreItemInfo{count, false};
  saveRecord();
  // A fresh event, not a pooled one, and no statistics: this is a direct write.
  auto e = std::make_shared<ItemChangeEvent>();
  e->uid = uid;
  e->itemId = itemId;
  e->count = count;
  e->lastCount = last;
  e->changeCount = count - last;
  e->itemDb = db::get_item_db_map().get(itemId);
  e->reason = 0;
  QFEventDispatcher::DispatchEventImm(MSG::ITEM_CHANGE, e);
}

void mItem::useItem(const std::string&, int) {}

// m_data belongs to the component, so dropping the static pointer is enough.
void mItem::resetForTests() { Inst.reset(); }
