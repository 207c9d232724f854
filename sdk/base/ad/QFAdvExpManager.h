// Exposure counters of ad templates and ad types per period (day, week, month, year), kept in
// the SDK storage, and the availability expressions of the show list: infix formulas over
// counter keys ("dtid7.sc < datypevideo.sc && dtid7.fc <= dtid7.cc") turned into prefix order
// and evaluated on doubles; an expression holds when its value is above 0.
//
// Counter key: period letter + "tid" + template id, or + "atype" + ad type name, + "." + counter
// ("rc", "sc", "cc", "fc", "mcc"). Only keys of the installed key list are counted or readable.
// The record is written on every tenth counted event (at most once a frame) and when the game
// pauses.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "sdk/event/QFEvent.h"
#include "sdk/tools/QFSingleton.h"

namespace QFSDK::Base::Ad {

class QFAdvExpManager : public Tools::QFSingleton<QFAdvExpManager> {
 public:
  static constexpr const char* TAG = "Base/Ad/QFAdvExpManager";
  static constexpr const char* kRecordPrefix = "QFAdvExpManager_record_";
  static constexpr int kSaveEvery = 10;
  // Expressions come from the remote show list: deeper nesting is refused, not recursed into.
  static constexpr int kMaxParenthesisDepth = 64;

  using SymBolCallback = double (*)(double a, double b);
  struct QFAdvExpSymBolItem {
    int order;  // larger binds tighter
    int argCount;
    SymBolCallback handler;
  };
  struct QFAdvExpCacheItem {
    std::string exp_name;
    int exp_value = 0;
    std::string exp_time;  // the period stamp the count belongs to
  };
  // A malformed expression (thrown inside the evaluator, which catches it).
  class ExpError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static const std::map<std::string, QFAdvExpSymBolItem>& SYMBOL();
  // Operator lengths, tried longest first.
  static constexpr std::array<int, 2> SYMBOLKeys{2, 1};

  // Replaces the list of keys that exist.
  static void updateExpKeys(std::vector<std::string> keys);
  // Counts one event for the key (nothing for a key outside the list).
  static void updateExpValue(const std::string& key);
  // Logs the expression and evaluates it; "" holds, a malformed one does not.
  static bool calcExp(const std::string& exp);
  // The prefix tokens of an infix expression; ExpError when parentheses nest too deep.
  static std::vector<std::string> trimCalcExp(const std::string& exp);

  // "yyyyMMdd" of today ("d", "t" and any other letter), of this week's Monday ("w"), "yyyyMM"
  // ("m"), "yyyy" ("y"), from the key's first letter.
  static std::string getKeyTimeString(const std::string& key);

  void getExpValueCache();
  void saveExpValueCache() const;
  void setStoreValue(const std::string& key);
  // 0 for an unknown key or a count of an earlier period (which then starts the new period).
  double getStoreValue(const std::string& key);
  bool calcExpResults(const std::string& exp);

  const std::vector<std::string>& availableExpKeyArray() const { return availableExpKeyArray_; }
  const std::map<std::string, QFAdvExpCacheItem>& expValueCache() const { return expValueCache_; }
  const std::string& recordKey() const { return recordKey_; }
  int updateValue() const { return updateValue_; }

 protected:
  void Init() override;

 private:
  static std::vector<std::string> trimCalcExp(const std::string& exp, int outerDepth);
  bool isKey(const std::string& key) const { return availableKeySet_.count(key) != 0; }
  void saveDue();

  std::vector<std::string> availableExpKeyArray_;
  std::unordered_set<std::string> availableKeySet_;
  std::map<std::string, QFAdvExpCacheItem> expValueCache_;
  int updateValue_ = kSaveEvery;
  int64_t lastSaveFrame_ = -1;
  bool savePending_ = false;
  std::string recordKey_;
  Event::QFEventCallBackPtr pauseListener_;
};

}  // namespace QFSDK::Base::Ad
