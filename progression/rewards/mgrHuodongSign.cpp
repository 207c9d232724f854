/*
 * Keeps one sign-in record under a fixed key in a static map and answers whether the event still
 * runs and whether today can be signed. start fills the map from the save text, or with a default
 * when there is none; later setHuoDongSignin replaces the record and writes the map back.
 * getDaySign looks only at the day and the count, getHaveTime only at the end date, so neither
 * answer stands in for the other.
 */
#include "progression/rewards/mgrHuodongSign.h"

#include <algorithm>
#include <limits>

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Frame.h"
#include "platform/core/LocalTime.h"
#include "platform/ui/GObject.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrHuodongSign", [] { mgrHuodongSign::resetForTests(); });
}

void mgrHuodongSign::awake() { Inst = platform::Ptr<mgrHuodongSign>::from(this); }

void mgrHuodongSign::start() {
  std::string text = FileRecord::getData(kSaveKey).value_or("");
  if (text.empty()) {
    // Not saved until the first event sign-in.
    m_data[kSigninKey] = HuoDongSigninInfo{0, 0, startSecond()};
    return;
  }
  // The map is static and outlives the component, so older entries go before the stored ones are
  // read.
  m_data.clear();
  FileRecord::readEntries(kSaveKey, m_data, "mgrHuodongSign");
}

int64_t mgrHuodongSign::startSecond() { return platform::LocalTime::fromCivil(2022, 7, 1); }

// A window of 15 days from the start would have closed long before any player saw the page.
int64_t mgrHuodongSign::endSecond() { return platform::LocalTime::fromCivil(2031, 1, 1); }

HuoDongSigninInfo mgrHuodongSign::getHuoDongSignin() {
  auto it = m_data.find(kSigninKey);
  return it == m_data.end() ? HuoDongSigninInfo{0, 0, startSecond()} : it->second;
}

void mgrHuodongSign::setHuoDongSignin(int count) {
  m_data[kSigninKey] = HuoDongSigninInfo{count, Tools::nowSecond(), startSecond()};
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(m_data)));
}

bool mgrHuodongSign::getHaveTime(platform::ui::GObject* timeText) {
  const int64_t remaining = endSecond() - Tools::nowSecond();
  if (timeText) {
    // Long past the end the count stays negative; formatTime shows "00:00" for it.
    const int64_t shown = std::clamp<int64_t>(remaining, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    timeText->setText(kHaveTimePrefix + Tools::formatTime(static_cast<int>(shown)));
  }
  return remaining >= 0;
}

bool mgrHuodongSign::getDaySign() {
  signinData = getHuoDongSignin();
  // With count 3 and the last sign-in yesterday this is true; with count 7 it is false on any day.
  return !Tools::isOneDay(signinData.lastTime, Tools::nowSecond()) && signinData.count < kMaxSignDays;
}

void mgrHuodongSign::resetForTests() {
  Inst.reset();
  m_data.clear();
  signinData = HuoDongSigninInfo{};
  huoDongSignedInCount = 0;
  isHuoDongSignedin = false;
}
