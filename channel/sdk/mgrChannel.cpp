/*
 * Loads the review record at start-up and lets tryOpenReview use it up: a won roll with both flags
 * set clears and saves them before the SDK is asked. isOneDay has to be installed before awake,
 * which asks it once.
 */
#include "channel/sdk/mgrChannel.h"

#include "channel/facade/mgrSdk.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/vex_db.h"
#include "platform/core/Frame.h"

namespace {
// The whole reset also drops the composition's wiring; mgrChannel::resetForTests alone keeps it.
const int kResetHook = platform::registerResetHook("mgrChannel", [] {
  mgrChannel::resetForTests();
  mgrChannel::isOneDay = nullptr;
});
}

void mgrChannel::awake() {
  review_data = ReviewData{};
  FileRecord::readEntries(kSaveKey, review_data, "mgrChannel");
  if (isOneDay && isOneDay()) {
    // Only this flag is raised again; enable stays as saved, so a used prompt stays used.
    review_data.today = true;
    saveData();
  }
}

void mgrChannel::tryOpenReview() {
  if (!Tools::randomEnable(db::vex_db::pop_review_ratio)) return;
  if (!review_data.enable || !review_data.today) return;
  review_data.enable = false;
  review_data.today = false;
  saveData();
  mgrSdk::openReview();
}

void mgrChannel::saveData() {
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(review_data)));
}

void mgrChannel::resetForTests() { review_data = ReviewData{}; }
