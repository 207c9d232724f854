#include "progression/rewards/mgrOnlineRewards.h"

#include <algorithm>
#include <cmath>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/core/Frame.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrOnlineRewards", [] { mgrOnlineRewards::resetForTests(); });
}

void mgrOnlineRewards::awake() { Inst = platform::Ptr<mgrOnlineRewards>::from(this); }

void mgrOnlineRewards::start() {
  if (auto row = db::get_online_rewards_db_map().get(kRewardRow)) {
    maxValue = static_cast<float>(row->max);
    onceIncrement = static_cast<float>(row->once_increment);
    reward.id = row->reward_id;
  }
  std::string text = FileRecord::getData(kSaveKey).value_or("");
  if (text.empty()) {
    m_data = RecordOnlineRewardTime{};
  } else {
    RecordOnlineRewardTime stored;
    if (FileRecord::readEntries(kSaveKey, stored, "mgrOnlineRewards")) m_data = stored;
    int64_t now = Tools::nowSecond();
    // A stamp in the future (clock set back) credits nothing.
    if (m_data.lastTime != 0 && m_data.lastTime < now)
      m_data.value = std::min(maxValue, m_data.value + onceIncrement * static_cast<float>(now - m_data.lastTime));
    // At or above the cap: a value stored past it (a tick may pass it, a clock set back credits
    // nothing) must not start filling again.
    if (isFull()) {
      updatePercent();
      return;
    }
  }
  runTime();
}

void mgrOnlineRewards::onDestroy() {
  if (t) t->stop();
}

void mgrOnlineRewards::updatePercent() {
  float percent = maxValue > 0 ? std::min(1.0f, std::trunc(m_data.value / maxValue * 100.0f) * 0.01f) : 0.0f;
  QFEventDispatcher::DispatchEventImm(MSG::UPDATE_ONLINE_TIME, percent);
}

void mgrOnlineRewards::saveRecord() {
  m_data.lastTime = Tools::nowSecond();
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(m_data)));
}

void mgrOnlineRewards::runTime() {
  if (t) t->stop();
  t = Timer::callLoop(1.0f, [this](Timer& timer) {
    m_data.value += onceIncrement;
    updatePercent();
    saveRecord();
    if (m_data.value >= maxValue) timer.stop();
  }, this);  // the component lives for the process; owning the timer only guards a torn-down scene
}

void mgrOnlineRewards::reRun() {
  if (t) t->stop();
  m_data.value = 0;
  lastPercent = 0;
  updatePercent();
  saveRecord();
  runTime();
}

void mgrOnlineRewards::resetForTests() { Inst.reset(); }
