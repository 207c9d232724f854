// What the in-process SDK keeps in its key storage and reads back at start, by the input's first
// byte: 'd' the device id record, anything else the statistics queue (a JSON list of record
// texts). Each is read by a fresh SDK, then used: the device id as the requests carry it, the
// queue taken in batches, committed, requeued and added to, as uploads do.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/SdkMemoryStorage.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "sdk/statis/QFStatisStorage.h"
#include "sdk/tools/QFStorage.h"

using QFSDK::Statis::QFStatisStorage;
using QFSDK::Tools::QFStorageManager;
using QFSDK::Tools::QFUserDevice;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  if (size == 0) return 0;
  platform::resetAllForTests();
  auto storage = std::make_shared<fuzz::SdkMemoryStorage>();
  QFStorageManager::Instance().setStorageDelegate(storage);
  std::string stored(fuzz::text(data + 1, size - 1));
  if (data[0] == 'd') {
    QFStorageManager::setStorage(QFUserDevice::kStorageKey, stored);
    std::string id = QFUserDevice::uuid();
    if (id.empty()) fuzz::fail("no device id");
    // A replaced record is one that the next start reads back as the same id.
    auto record = platform::codec::tryParseJson(QFStorageManager::getStorage(QFUserDevice::kStorageKey));
    if (!record || !record->is_object()) fuzz::fail("the device id record does not parse after the start");
    return 0;
  }
  QFStorageManager::setStorage(QFStatisStorage::storageKey, stored);
  auto& queue = QFStatisStorage::Instance();
  if (queue.storedNum() > QFStatisStorage::kMaxRecords) fuzz::fail("the stored queue passed its cap");
  size_t waiting = queue.cacheNum();
  auto first = queue.popItems(3);
  auto second = queue.popItems(2);
  if (queue.cacheNum() + first.items.size() + second.items.size() != waiting) fuzz::fail("a batch lost a record");
  queue.commit(first.id);
  queue.requeue(second.id);
  queue.saveItem("{\"x\":1}");
  auto saved = platform::codec::tryParseJson(QFStorageManager::getStorage(QFStatisStorage::storageKey));
  if (!saved || !saved->is_array()) fuzz::fail("the saved queue is not a list");
  return 0;
}
