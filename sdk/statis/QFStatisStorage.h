// The persistent queue of statistics records, stored as a JSON array of record texts under one
// storage key and rewritten after every change. A record leaves storage only when the batch that
// carries it has been uploaded, so records in flight survive a restart; while in flight they are
// marked so no other batch takes them. The queue is capped; the oldest waiting records go first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/tools/QFSingleton.h"

namespace QFSDK::Statis {

class QFStatisStorage : public Tools::QFSingleton<QFStatisStorage> {
 public:
  static constexpr const char* TAG = "Statis/QFStatisStorage";
  static constexpr const char* storageKey = "QFStatis_Storage_Key";
  static constexpr size_t kMaxRecords = 5000;

  struct Batch {
    int64_t id = 0;  // 0: nothing taken
    std::vector<std::string> items;
  };

  void saveItems(const std::vector<std::string>& items);
  void saveItem(const std::string& item);
  // Takes up to n waiting records (oldest first) into a new batch; they stay stored.
  Batch popItems(size_t n);
  // The batch arrived: its records leave the queue.
  void commit(int64_t batchId);
  // The batch failed: its records go to the end of the queue, waiting again.
  void requeue(int64_t batchId);
  // Records waiting (not in flight).
  size_t cacheNum() const;
  // All stored records, in flight included.
  size_t storedNum() const { return cacheList.size(); }

 protected:
  void Init() override;

 private:
  struct Entry {
    std::string text;
    int64_t batch = 0;  // in flight with this batch
  };
  void save();
  void trim();

  std::vector<Entry> cacheList;
  int64_t nextBatch_ = 1;
};

}  // namespace QFSDK::Statis
