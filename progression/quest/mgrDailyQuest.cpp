#include "progression/quest/mgrDailyQuest.h"

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrDailyQuest", [] { mgrDailyQuest::resetForTests(); });
}

void mgrDailyQuest::start() {
  Inst = platform::Ptr<mgrDailyQuest>::from(this);
  loadRecord();
}

void mgrDailyQuest::loadRecord() {
  // An empty or unreadable text keeps the fresh record.
  dailyRecode = Tools::safeParseJson<DailyRecode>(FileRecord::getData(kSaveKey).value_or(""), dailyRecode);
}

void mgrDailyQuest::saveRecord() {
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(dailyRecode)));
}

void mgrDailyQuest::resetForTests() {
  Inst.reset();
  dailyRecode = DailyRecode{};
  dailyList.clear();
  weekList.clear();
}
