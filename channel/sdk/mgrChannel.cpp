#include "channel/sdk/mgrChannel.h"

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Frame.h"

namespace {
// The whole reset also drops the composition's wiring; mgrChannel::resetForTests alone keeps it.
const int kResetHook = platform::registerResetHook("mgrChannel", [] {
  mgrChannel::resetForTests();
  mgrChannel::isOneDay = nullptr;
});
}

void mgrChannel::awake() {
  review_data = Tools::safeParseJson<ReviewData>(FileRecord::getData(kSaveKey).value_or(""), ReviewData{});
  if (isOneDay && isOneDay()) {
    review_data.today = true;
    saveData();
  }
}

void mgrChannel::saveData() {
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(review_data)));
}

void mgrChannel::resetForTests() { review_data = ReviewData{}; }
