// Items that refill on their own: one step every so many seconds up to a cap, and for some a
// full refill once per calendar day. There is no timer: the steps due are credited whenever the
// inventory reads an amount. A component added right after mItem, whose record it needs loaded.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

namespace mAutoIncreaseItemRecords {
struct AutoIncreaseData {
  int64_t time = 0;  // seconds (Tools::nowSecond clock) from which the next step counts
  int added = 0;     // extra amount per step
};
GAME_FIELDS(AutoIncreaseData, time, added)
}  // namespace mAutoIncreaseItemRecords

class mAutoIncreaseItem : public platform::Component {
 public:
  static constexpr const char* kDataKey = "aotu_increase_data";
  static constexpr const char* kDayTimeKey = "auto_time_data";

  using AutoIncreaseData = mAutoIncreaseItemRecords::AutoIncreaseData;

  static inline platform::Ptr<mAutoIncreaseItem> Inst;
  // Set while a top-up runs: nested reads from inside it return at once.
  static inline bool lock_tag = false;

  std::map<std::string, AutoIncreaseData> m_data;
  int64_t autoDayTime = 0;

  void awake() override;
  void start() override;

  // INT32_MAX without a row or limit; the row's maxAmount when above 0; else the amount held of
  // maxCheckItemId.
  int getMaxCount(const std::string& itemId);
  // One item, or every entry with none.
  void refresh(const std::optional<std::string>& itemId);
  // Credits the steps elapsed since lastTime and answers the item's new time stamp.
  int64_t refreshItemTime(const std::string& itemId, int64_t lastTime);
  // The item's stamp becomes now (not saved); nothing for an item without an entry.
  void resetTime(const std::string& itemId);
  // Seconds of the next step: the stamp plus increaseDelta; 0 for an item without an entry.
  int64_t getNextTime(const std::string& itemId) const;
  // increaseDelta of a configured item with an entry, else 0.
  int getIncreaseDelta(const std::string& itemId) const;
  void saveRecord();

  static void resetForTests();

 private:
  void loadRecord();
};
