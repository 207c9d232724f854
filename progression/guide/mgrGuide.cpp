#include "progression/guide/mgrGuide.h"

#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/vex_db.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrGuide", [] { mgrGuide::resetForTests(); });
}

void mgrGuide::start() {
  curExecutingGuideId.clear();
  bStartGuide = false;
  bWaittingFinishEvent = false;
  finisedEventIds.clear();
  finishedGuideIds.clear();
  std::string text = FileRecord::getData(kSaveKey).value_or("");
  if (text.empty()) return;
  try {
    finishedGuideIds = platform::codec::parseJson(text).get<std::map<std::string, std::string>>();
  } catch (const std::exception& e) {
    // Guides then count as unfinished.
    platform::log::error(std::string("mgrGuide.loadRecord error:") + e.what());
    finishedGuideIds.clear();
  }
}

bool mgrGuide::isFinished(const std::string& guideId) {
  if (db::vex_db::b_defaultUnlock == 1) return true;
  return finishedGuideIds.count(guideId) > 0;
}

bool mgrGuide::isAllGuideFinished() {
  if (!lastGuideId) {
    lastGuideId = std::string();
    for (const auto& [id, row] : db::get_guide_db_map()) {
      if (row->bLastGuide) {
        lastGuideId = id;
        break;
      }
    }
  }
  if (lastGuideId->empty()) return true;
  return isFinished(*lastGuideId);
}

void mgrGuide::resetForTests() {
  finishedGuideIds.clear();
  curExecutingGuideId.clear();
  bStartGuide = false;
  bWaittingFinishEvent = false;
  finisedEventIds.clear();
  lastGuideId.reset();
}
