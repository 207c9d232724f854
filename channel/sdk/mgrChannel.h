// The store-review prompt's record ("review_data"): the prompt may be asked for at most once per
// installation. Created during start-up, after the switch manager (mSwitch) has told whether this
// launch is on the same day as the last.
#pragma once

#include <functional>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

namespace mgrChannelRecords {
struct ReviewData {
  bool enable = true;  // the prompt may still be shown
  bool today = true;
};
GAME_FIELDS(ReviewData, enable, today)
}  // namespace mgrChannelRecords

class mgrChannel : public platform::Component {
 public:
  static constexpr const char* kSaveKey = "review_data";

  using ReviewData = mgrChannelRecords::ReviewData;

  static inline ReviewData review_data;
  // Whether this launch falls on the same day as the last (mSwitch's answer, installed by the
  // composition). Unset: not the same day.
  static inline std::function<bool()> isOneDay;

  void awake() override;

  // Draws vex_db.pop_review_ratio per cent; on a hit, and while the record allows it, asks the
  // SDK for the store-review prompt and records that it was asked (at most once ever).
  static void tryOpenReview();
  static void saveData();

  static void resetForTests();
};
