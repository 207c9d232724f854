/*
 * Turns game events into flat lists of texts and sends them over the SDK bridge. The event methods
 * supply the event name and its values, send appends the guiding flag and the caller's extra
 * values, and postBulkstat counts the list in test_data and posts it as a JSON array. Once-only
 * events also keep a map of used ids that is stored through FileRecord. init has to run before the
 * first of them: until then the map lacks the stored ids, and a save would overwrite the record
 * without them.
 */
#include "channel/statistics/GameStatistics.h"

#include <cstdlib>

#include "channel/bridge/SdkBridge.h"
#include "channel/records/SdkCommands.h"
#include "framework/data/FileRecord.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
constexpr const char* kSendLog = "---> send to sdk:";
constexpr const char* kLogStart = "--- statistics start ---";
constexpr const char* kLogEnd = "--- statistics end ---";

const int kResetHook = platform::registerResetHook("GameStatistics", [] { GameStatistics::resetForTests(); });
}  // namespace

// Without a source the game counts as not guiding, and the flag is sent as 0.
bool GameStatistics::isGuiding() { return guidingSource && guidingSource(); }

// The order is fixed: a stage start with name 5, reason enter and one extra value x, outside the
// guide, goes out as levelStart, 5, enter, 0, x.
void GameStatistics::send(Params list, const Params& userParams) {
  list.push_back(isGuiding() ? "1" : "0");
  list.insert(list.end(), userParams.begin(), userParams.end());
  postBulkstat(list);
}

void GameStatistics::statisOnStageStart(const std::string& stageName, const std::string& reason,
                                        const Params& userParams) {
  send({"levelStart", stageName, reason}, userParams);
}

void GameStatistics::statisOnStageEnd(const std::string& stageName, bool isPass, const std::string& reason,
                                      const Params& userParams) {
  // The five constant zeros hold places, which makes the guiding flag the tenth value; changing
  // their number would shift it and the extra values.
  send({"levelComplete", stageName, isPass ? "1" : "0", reason, "0", "0", "0", "0", "0"}, userParams);
}

void GameStatistics::statisOnAddItemAmount(const std::string& itemId, int amountDelta, const std::string& reason,
                                           const Params& userParams) {
  // The third value is the direction, 1 here and 0 in statisOnSubItemAmount. The amount keeps the
  // sign the caller gave it in both.
  send({"coinChange", itemId, "1", std::to_string(amountDelta), reason}, userParams);
}

void GameStatistics::statisOnSubItemAmount(const std::string& itemId, int amountDelta, const std::string& reason,
                                           const Params& userParams) {
  send({"coinChange", itemId, "0", std::to_string(amountDelta), reason}, userParams);
}

void GameStatistics::statisOnItemBought(const std::string& shopId, int amount, const std::string& reason,
                                        const Params& userParams) {
  // In 64 bits, so the smallest int keeps its digits.
  send({"itemBuy", shopId, std::to_string(std::llabs(static_cast<long long>(amount))), reason}, userParams);
}

void GameStatistics::statisOnBuyAction(const std::string& reason, const std::string& shopName,
                                       const std::string& result, const Params& userParams) {
  send({"buyAction", reason, shopName, result}, userParams);
}

void GameStatistics::statisCommonEvent(const std::string& id, const std::string& param1, const std::string& param2,
                                       const Params& userParams) {
  send({"commonEvent", id, param1, param2}, userParams);
}

void GameStatistics::statisVideoPointEvent(const std::string& adStatisticsId, const std::string& state,
                                           const Params& userParams) {
  send({"videoPointEvent", adStatisticsId, state}, userParams);
}

void GameStatistics::statisCommonEventOnce(const std::string& id) {
  // Presence alone decides, not the stored number, so an entry loaded with 0 also blocks the
  // event.
  if (onceEventId.count(id)) return;
  // Recorded and saved before sending, so an id is used up even when enable is off and
  // postBulkstat drops the event.
  onceEventId[id] = 1;
  saveData();
  statisCommonEvent(id, "0", "0");
}

void GameStatistics::postBulkstat(const Params& data) {
  (void)kResetHook;
  // When disabled, the event is not counted in test_data either.
  if (!enable) return;
  std::string key;
  // Joins the values with dashes, such as coinChange-gold-1. The key serves the count and the log;
  // the SDK gets the values separately.
  for (size_t i = 0; i < data.size(); ++i) key += (i ? "-" : "") + data[i];
  ++test_data[key];
  platform::Json list = platform::Json::array();
  for (const auto& text : data) list.push_back(text);
  SdkBridge::sendToSdk(SdkCmd::kPostBulkstat, list);
  platform::log::info(kSendLog + key);
}

void GameStatistics::init() {
  onceEventId.clear();
  auto text = FileRecord::getData(kSaveKey);
  if (!text || text->empty()) return;
  auto tree = platform::codec::tryParseJson(*text);
  if (!tree || !tree->is_object()) {
    platform::log::error(std::string("GameStatistics: ") + kSaveKey + " is no JSON map, once-only events start anew: " +
                         *text);
    FileRecord::noteUnreadableEntry();
    return;
  }
  for (const auto& [id, value] : tree->items()) {
    // A damaged entry still counts as sent: sending it twice is worse than once too few.
    int count = 1;
    // An empty reason means the value was read. The number test also rejects values that read
    // without complaint but are no JSON number; their message is then built from the kind found.
    if (std::string why = platform::codec::readValueChecked(value, count); !why.empty() || !value.is_number()) {
      platform::log::errorf("GameStatistics: record \"{}\" entry [{}] is unreadable ({}); it counts as sent", kSaveKey,
                            id, why.empty() ? std::string("expected a whole number, found ") + platform::codec::jsonKindName(value) : why);
      FileRecord::noteUnreadableEntry();
      count = 1;
    }
    onceEventId[id] = count;
  }
}

void GameStatistics::saveData() {
  platform::Json map = platform::Json::object();
  for (const auto& [id, value] : onceEventId) map[id] = value;
  FileRecord::setData(kSaveKey, platform::codec::dumpJson(map));
}

// Gives one line per distinct key: a commonEvent with id a and two zeros, sent twice outside the
// guide, reads [commonEvent-a-0-0-0] [2].
std::string GameStatistics::getStrInfo() {
  std::string out;
  for (const auto& [key, count] : test_data) out += "[" + key + "] [" + std::to_string(count) + "]\n";
  return out;
}

void GameStatistics::logAllData() {
  platform::log::info(kLogStart);
  platform::log::info(getStrInfo());
  platform::log::info(kLogEnd);
}

// Clears memory only; the stored record stays, and a following init loads its ids again.
void GameStatistics::resetForTests() {
  enable = true;
  test_data.clear();
  onceEventId.clear();
  guidingSource = nullptr;
}
