#include "channel/sdk/mgrChannel.h"

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Frame.h"
#include "progression/maps/mSwitch.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrChannel", [] { mgrChannel::resetForTests(); });
}

void mgrChannel::awake() {
  review_data = Tools::safeParseJson<ReviewData>(FileRecord::getData(kSaveKey).value_or(""), ReviewData{});
  if (mSwitch::isOneDay) {
    review_data.today = true;
    saveData();
  }
}

void mgrChannel::saveData() {
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(review_data)));
}

void mgrChannel::resetForTests() { review_data = ReviewData{}; }
