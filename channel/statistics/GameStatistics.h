// The game's statistics front: every event is a short list of texts, kind first and the guiding
// flag ("1" while a tutorial guide runs) last, sent to the channel SDK as the data of
// "/c/postBulkstat". Nothing waits for an answer. Counts every distinct event for the developer
// view and remembers once-only events in the save record.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class GameStatistics {
 public:
  using Params = std::vector<std::string>;

  static constexpr const char* kSaveKey = "key_statistics";

  // Nothing turns it off; kept as the one switch that silences every event.
  static inline bool enable = true;
  // Event key (its texts joined by "-") -> times sent in this run; not saved.
  static inline std::map<std::string, int> test_data;
  // Once-only event ids already sent (value 1); saved under kSaveKey.
  static inline std::map<std::string, int> onceEventId;
  // Answers whether a tutorial guide runs (the guide manager's answer, installed by the
  // composition). Unset: no guide.
  static inline std::function<bool()> guidingSource;

  // userParams, when not empty, follow the guiding flag.
  static void statisOnStageStart(const std::string& stageName, const std::string& reason,
                                 const Params& userParams = {});
  static void statisOnStageEnd(const std::string& stageName, bool isPass, const std::string& reason,
                               const Params& userParams = {});
  static void statisOnAddItemAmount(const std::string& itemId, int amountDelta, const std::string& reason,
                                    const Params& userParams = {});
  static void statisOnSubItemAmount(const std::string& itemId, int amountDelta, const std::string& reason,
                                    const Params& userParams = {});
  // A missing shop id is sent as ""; the amount without its sign.
  static void statisOnItemBought(const std::string& shopId, int amount, const std::string& reason,
                                 const Params& userParams = {});
  static void statisOnBuyAction(const std::string& reason, const std::string& shopName, const std::string& result,
                                const Params& userParams = {});
  static void statisCommonEvent(const std::string& id, const std::string& param1, const std::string& param2,
                                const Params& userParams = {});
  static void statisVideoPointEvent(const std::string& adStatisticsId, const std::string& state,
                                    const Params& userParams = {});
  // Sends the common event (id, "0", "0") the first time only, ever (the ids are saved).
  static void statisCommonEventOnce(const std::string& id);

  static void postBulkstat(const Params& data);

  // Loads the once-only ids from the save record; a damaged text is logged and leaves none.
  static void init();
  static void saveData();
  static bool isGuiding();

  // "[key] [count]" a line, keys sorted.
  static std::string getStrInfo();
  static void logAllData();

  static void resetForTests();

 private:
  static void send(Params list, const Params& userParams);
};
