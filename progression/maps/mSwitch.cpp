#include "progression/maps/mSwitch.h"

#include <string>

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("mSwitch", [] { mSwitch::resetForTests(); });
}

void mSwitch::awake() {
  // A missing time is 0, i.e. 1 January of year 1: the first start ever is never "the same day".
  int64_t last = Tools::safeParseLong(FileRecord::getData(kSaveKey).value_or(""), 0);
  int64_t now = Tools::nowSecond();
  isOneDay = Tools::isOneDay(last, now);
  FileRecord::setData(kSaveKey, std::to_string(now));
}

void mSwitch::resetForTests() { isOneDay = false; }
