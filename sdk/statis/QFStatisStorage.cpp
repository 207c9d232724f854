/*
 * Holds the records in memory in queue order and mirrors their texts to storage. A record waits
 * with batch 0, gets a batch id in popItems, and is then either erased by commit or set waiting
 * again by requeue. The marks are not stored, so after a restart all loaded records wait again.
 */
#include "sdk/statis/QFStatisStorage.h"

#include "platform/codec/Json.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFStorage.h"

namespace QFSDK::Statis {

using Tools::QFLog;
using Tools::QFStorageManager;

void QFStatisStorage::Init() {
  std::string stored = QFStorageManager::getStorage(storageKey, "");
  if (stored.empty()) return;
  auto parsed = platform::codec::tryParseJson(stored);
  if (!parsed || !parsed->is_array()) {
    QFLog::logWarning(TAG, "stored statistics queue is not a list of texts; starting empty");
    return;
  }
  // Elements that are not strings are skipped; the rest keep their order.
  for (const auto& v : *parsed)
    if (v.is_string()) cacheList.push_back({v.get<std::string>(), 0});
  trim();
}

void QFStatisStorage::saveItems(const std::vector<std::string>& items) {
  for (const auto& t : items) cacheList.push_back({t, 0});
  // Trimming comes before saving so that the stored copy is already within the cap where possible.
  trim();
  save();
}

void QFStatisStorage::saveItem(const std::string& item) { saveItems({item}); }

// Nothing is saved here, as only the marks change and the stored texts stay the same.
QFStatisStorage::Batch QFStatisStorage::popItems(size_t n) {
  Batch b;
  if (n == 0) return b;
  b.id = nextBatch_++;
  for (auto& e : cacheList) {
    if (b.items.size() >= n) break;
    if (e.batch != 0) continue;
    e.batch = b.id;
    b.items.push_back(e.text);
  }
  // An empty batch gets id 0, which commit and requeue ignore; 0 also marks waiting records, so it
  // must never name a real batch.
  if (b.items.empty()) b.id = 0;
  return b;
}

void QFStatisStorage::commit(int64_t batchId) {
  if (batchId == 0) return;
  std::erase_if(cacheList, [batchId](const Entry& e) { return e.batch == batchId; });
  save();
}

void QFStatisStorage::requeue(int64_t batchId) {
  if (batchId == 0) return;
  // Splitting into two lists keeps the order within both. Records added during the failed upload
  // therefore come before the returned ones.
  std::vector<Entry> kept, moved;
  for (auto& e : cacheList) (e.batch == batchId ? moved : kept).push_back(std::move(e));
  for (auto& e : moved) {
    e.batch = 0;
    kept.push_back(std::move(e));
  }
  cacheList = std::move(kept);
  save();
}

size_t QFStatisStorage::cacheNum() const {
  size_t n = 0;
  for (const auto& e : cacheList) n += e.batch == 0 ? 1 : 0;
  return n;
}

// Drops only waiting records, so the queue can stay above the cap while many are in flight. With
// 5002 records, the first 100 in flight, the 101st and 102nd go.
void QFStatisStorage::trim() {
  if (cacheList.size() <= kMaxRecords) return;
  size_t excess = cacheList.size() - kMaxRecords;
  size_t dropped = 0;
  // Records in flight stay: their batch will commit or requeue them.
  for (auto it = cacheList.begin(); it != cacheList.end() && dropped < excess;) {
    if (it->batch == 0) {
      it = cacheList.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  if (dropped > 0)
    QFLog::logWarning(TAG, "statistics queue full: dropped the " + std::to_string(dropped) + " oldest records");
}

void QFStatisStorage::save() {
  platform::Json arr = platform::Json::array();
  for (const auto& e : cacheList) arr.push_back(e.text);
  QFStorageManager::setStorage(storageKey, platform::codec::dumpJson(arr));
}

}  // namespace QFSDK::Statis
