/*
 * Refills are worked out from the clock when an amount is read. mItem::getItemAmount calls
 * refresh, which compares an entry's stamp with the present second, credits the whole steps due
 * through mItem::addItem and moves the stamp on. Since addItem reads the amount again, the two
 * classes call each other, and lock_tag ends that loop. start loads the stamps, gives new
 * configured items an entry and grants the daily refill, so it needs mItem in place by then.
 */
#include "progression/inventory/mAutoIncreaseItem.h"

#include <climits>

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/core/Frame.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"

namespace {
const int kResetHook =
    platform::registerResetHook("mAutoIncreaseItem", [] { mAutoIncreaseItem::resetForTests(); });
}

void mAutoIncreaseItem::awake() { Inst = platform::Ptr<mAutoIncreaseItem>::from(this); }

void mAutoIncreaseItem::start() { loadRecord(); }

void mAutoIncreaseItem::loadRecord() {
  int64_t now = Tools::nowSecond();
  m_data.clear();
  FileRecord::readEntries(kDataKey, m_data, "mAutoIncreaseItem");
  std::string dayText = FileRecord::getData(kDayTimeKey).value_or("");
  // Without a stored day the present one counts, so a new save gets no daily refill on its first
  // start.
  autoDayTime = dayText.empty() ? now : Tools::safeParseLong(dayText, now);

  const auto& table = db::get_auto_increase_db_map();
  // A newly configured item starts counting now and is not credited for time before it had an
  // entry.
  for (const auto& [id, row] : table)
    if (!m_data.count(id)) m_data[id] = AutoIncreaseData{now, 0};

  if (!Tools::isOneDay(autoDayTime, now)) {
    autoDayTime = now;
    for (const auto& [id, row] : table) {
      if (!row->dayUpdate || !mItem::Inst) continue;
      // This read runs refresh for the item, so steps due are credited first and only the
      // remaining gap is added below.
      int held = mItem::Inst->getItemAmount(id);
      int max = getMaxCount(id);
      if (held < max) {
        mItem::Inst->addItem(id, max - held, ITEM_CHANGE_REASON::AUTO_INCREASE);
        // The refill also restarts the step clock, so the next step is a full increaseDelta away.
        m_data[id].time = now;
      }
    }
  }
  saveRecord();
}

void mAutoIncreaseItem::saveRecord() {
  FileRecord::setData(kDataKey, platform::codec::dumpJson(platform::Json(m_data)));
  FileRecord::setData(kDayTimeKey, std::to_string(autoDayTime));
}

int mAutoIncreaseItem::getMaxCount(const std::string& itemId) {
  auto row = db::get_auto_increase_db_map().get(itemId);
  if (!row) return INT_MAX;
  if (row->maxAmount > 0) return row->maxAmount;
  if (row->maxCheckItemId.empty()) return INT_MAX;
  // Under refresh the lock is set, so this read gives the stored amount of the other item without
  // topping it up.
  return mItem::Inst ? mItem::Inst->getItemAmount(row->maxCheckItemId) : 0;
}

void mAutoIncreaseItem::refresh(const std::optional<std::string>& itemId) {
  // addItem and its listeners read amounts, which leads back here; without this return one top-up
  // would start another before its stamp had moved.
  if (lock_tag) return;
  lock_tag = true;
  auto one = [this](const std::string& id, AutoIncreaseData& entry) {
    int64_t t = refreshItemTime(id, entry.time);
    // The amount is already saved by addItem at this point; only a moved stamp needs writing.
    if (t != entry.time) {
      entry.time = t;
      saveRecord();
    }
  };
  if (itemId) {
    auto it = m_data.find(*itemId);
    if (it != m_data.end()) one(it->first, it->second);
  } else {
    for (auto& [id, entry] : m_data) one(id, entry);
  }
  lock_tag = false;
}

int64_t mAutoIncreaseItem::refreshItemTime(const std::string& itemId, int64_t lastTime) {
  int64_t now = Tools::nowSecond();
  // A clock set back, or a second read within the same second, leaves the stamp alone.
  if (now <= lastTime || !mItem::Inst) return lastTime;
  // A stamp before year 1 is a broken record: counting starts again from now.
  if (lastTime < 0) return now;
  int held = mItem::Inst->getItemAmount(itemId);
  int max = getMaxCount(itemId);
  // While full the clock keeps restarting, so counting begins afresh once something is spent.
  if (held >= max) return now;
  auto row = db::get_auto_increase_db_map().get(itemId);
  if (!row) return lastTime;
  if (now < lastTime + row->increaseDelta) return lastTime;

  auto entry = m_data.find(itemId);
  int64_t per = int64_t{row->increaseCount} + (entry == m_data.end() ? 0 : entry->second.added);
  // A step length of 0 (or a broken negative one) never refills.
  int64_t steps = row->increaseDelta <= 0 ? 0 : (now - lastTime) / row->increaseDelta;
  // A huge stored `added` must not wrap: past the cap is as good as at it.
  int64_t total = held;
  // With 3 held, a cap of 5, 1 per step and 60 seconds a step, 150 seconds give 2 steps: the total
  // is 5 and the stamp moves by 120, keeping 30 seconds. After 200 seconds the total of 6 is cut
  // to 5 and the stamp becomes now.
  if (per > 0) total = steps > (INT64_MAX - held) / per ? INT64_MAX : steps * per + held;
  int64_t stamp;
  if (total > max) {
    stamp = now;
    total = max;
  } else {
    // The time of a partial step carries over.
    stamp = lastTime + steps * row->increaseDelta;
  }
  if (total > held)
    mItem::Inst->addItem(itemId, static_cast<int>(total - held), ITEM_CHANGE_REASON::AUTO_INCREASE);
  return stamp;
}

void mAutoIncreaseItem::resetTime(const std::string& itemId) {
  auto it = m_data.find(itemId);
  if (it != m_data.end()) it->second.time = Tools::nowSecond();
}

int64_t mAutoIncreaseItem::getNextTime(const std::string& itemId) const {
  auto it = m_data.find(itemId);
  // The entry is not refreshed first, so the result can lie in the past: a stamp of 1000 with a
  // delta of 60 gives 1060 whatever the time is.
  return it == m_data.end() ? 0 : it->second.time + getIncreaseDelta(itemId);
}

int mAutoIncreaseItem::getIncreaseDelta(const std::string& itemId) const {
  if (!m_data.count(itemId)) return 0;
  auto row = db::get_auto_increase_db_map().get(itemId);
  return row ? row->increaseDelta : 0;
}

void mAutoIncreaseItem::resetForTests() {
  Inst.reset();
  // The lock is static and outlives the component; left set, it would stop refills for the next
  // one.
  lock_tag = false;
}
