/*
 * Counts ad events per period and judges infix formulas over those counts. updateExpKeys installs
 * the keys that exist; updateExpValue then raises a count, restarting it when its period stamp is
 * out of date, and every tenth count makes a save due. calcExp has trimCalcExp turn the formula
 * into prefix tokens, walks them from the right with a value stack, and takes counts from
 * getStoreValue. Init must fix the record key before the stored counts are loaded, and keys must
 * be installed before counting or judging, since unlisted keys are ignored when counted and fail a
 * formula.
 */
#include "sdk/base/ad/QFAdvExpManager.h"

#include <algorithm>
#include <limits>

#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/codec/Number.h"
#include "sdk/base/QFConfig.h"
#include "sdk/base/QFConstant.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFStorage.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Base::Ad {

using platform::Json;
using Tools::QFLog;
using Tools::QFTools;

namespace {
constexpr const char* kDayFormat = "yyyyMMdd";

// A number token: digits with at most one ".", at least one digit.
bool isNumberToken(const std::string& t) {
  // "5", "1.5", ".5" and "5." pass; "." has no digit and "1.2.3" has two dots, so both fail. A
  // minus sign is refused, as it is an operator here.
  int dots = 0, digits = 0;
  for (char c : t) {
    if (c == '.')
      ++dots;
    else if (c >= '0' && c <= '9')
      ++digits;
    else
      return false;
  }
  return digits > 0 && dots <= 1;
}

std::string reversed(const std::string& s) { return std::string(s.rbegin(), s.rend()); }

std::string joined(const std::vector<std::string>& tokens) {
  std::string out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i) out += ",";
    out += tokens[i];
  }
  return out;
}

// One stored entry; throws on a member of the wrong kind, as a damaged record should.
QFAdvExpManager::QFAdvExpCacheItem readItem(const Json& j) {
  if (!j.is_object()) throw std::runtime_error("entry is not an object");
  QFAdvExpManager::QFAdvExpCacheItem item;
  // Missing members keep their defaults. An entry without exp_time gets an empty stamp, which
  // matches no period, so the loader drops it.
  if (auto n = j.find("exp_name"); n != j.end()) item.exp_name = n->get<std::string>();
  if (auto v = j.find("exp_value"); v != j.end()) {
    // The range is checked on the 64-bit value, before the cast to int could change it.
    if (!v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > std::numeric_limits<int>::max())
      throw std::runtime_error("exp_value is not a count");
    item.exp_value = static_cast<int>(v->get<int64_t>());
  }
  if (auto t = j.find("exp_time"); t != j.end()) item.exp_time = t->get<std::string>();
  return item;
}
}  // namespace

const std::map<std::string, QFAdvExpManager::QFAdvExpSymBolItem>& QFAdvExpManager::SYMBOL() {
  // The order values decide grouping in trimCalcExp. && and || share -1, so neither binds tighter
  // and they group from the left: "a || b && c" means (a || b) && c. Both take an operand as true
  // only when it is above 0, the same test that calcExpResults applies to the final value.
  // Division is on doubles and does not throw: a positive count over 0 gives infinity, which
  // holds, while 0 / 0 gives NaN, which does not.
  static const std::map<std::string, QFAdvExpSymBolItem> table{
      {"*", {3, 2, [](double a, double b) { return a * b; }}},
      {"/", {3, 2, [](double a, double b) { return a / b; }}},
      {"+", {2, 2, [](double a, double b) { return a + b; }}},
      {"-", {2, 2, [](double a, double b) { return a - b; }}},
      {">=", {1, 2, [](double a, double b) { return a >= b ? 1.0 : 0.0; }}},
      {">", {1, 2, [](double a, double b) { return a > b ? 1.0 : 0.0; }}},
      {"<=", {1, 2, [](double a, double b) { return a <= b ? 1.0 : 0.0; }}},
      {"<", {1, 2, [](double a, double b) { return a < b ? 1.0 : 0.0; }}},
      {"==", {0, 2, [](double a, double b) { return a == b ? 1.0 : 0.0; }}},
      {"!=", {0, 2, [](double a, double b) { return a == b ? 0.0 : 1.0; }}},
      {"&&", {-1, 2, [](double a, double b) { return a > 0 && b > 0 ? 1.0 : 0.0; }}},
      {"||", {-1, 2, [](double a, double b) { return a > 0 || b > 0 ? 1.0 : 0.0; }}},
  };
  return table;
}

void QFAdvExpManager::Init() {
  // The record key carries the game id, so it must be set before the load below reads storage with
  // it.
  recordKey_ = kRecordPrefix + QFConfig::getStringValue("s_sdk_bulkstat_game_id").value_or("");
  getExpValueCache();
  pauseListener_ = Event::makeCallBack([](Event::QFEvent&) {
    auto& self = Instance();
    // A save already posted for the next frame finds this flag cleared and returns without writing
    // again.
    self.savePending_ = false;  // this save covers the one due
    self.saveExpValueCache();
  });
  Event::QFSDKEventDispatcher::getInstance().addEventListener(QFConstant::QFCmd::CMD_SDK_ON_GAME_PAUSE,
                                                              Event::QFEvent::PRIORITY_ONE, pauseListener_);
}

// ---- stored record ----

void QFAdvExpManager::getExpValueCache() {
  expValueCache_.clear();
  std::string text = Tools::QFStorageManager::getStorage(recordKey_, "{}");
  try {
    Json record = platform::codec::parseJson(text);
    if (!record.is_object()) throw std::runtime_error("the record is not a JSON object");
    std::map<std::string, QFAdvExpCacheItem> read;
    // All entries are parsed before the cache is touched, so one damaged entry discards the whole
    // record rather than leaving part of it loaded.
    for (auto it = record.begin(); it != record.end(); ++it) read[it.key()] = readItem(it.value());
    // Counts whose period has ended are left out here and vanish from storage at the next save.
    for (auto& [key, item] : read)
      if (item.exp_time == getKeyTimeString(key)) expValueCache_.emplace(key, std::move(item));
  } catch (const std::exception& e) {
    // The old text stays in storage until the next save replaces it.
    QFLog::logWarning(TAG, std::string("unreadable counter record, counting from empty: ") + e.what());
    expValueCache_.clear();
  }
}

void QFAdvExpManager::saveExpValueCache() const {
  Json record = Json::object();
  // The whole cache is written, including counts whose key has left the installed list, so a key
  // that returns within its period resumes its count.
  for (auto& [key, item] : expValueCache_) {
    Json entry;
    entry["exp_name"] = item.exp_name;
    entry["exp_value"] = item.exp_value;
    entry["exp_time"] = item.exp_time;
    record[key] = std::move(entry);
  }
  Tools::QFStorageManager::setStorage(recordKey_, platform::codec::dumpJson(record));
}

std::string QFAdvExpManager::getKeyTimeString(const std::string& key) {
  char period = key.empty() ? 't' : key[0];
  switch (period) {
    // Every day of a week maps to its Monday, so a count made on Wednesday and one made on Sunday
    // carry the same stamp and add up.
    case 'w': return QFTools::formatTime(QFTools::GetMondayDate(QFTools::GetTimeStamp()), kDayFormat);
    case 'm': return QFTools::GetTime("yyyyMM");
    case 'y': return QFTools::GetTime("yyyy");
    default: return QFTools::GetTime(kDayFormat);
  }
}

// ---- counting ----

void QFAdvExpManager::updateExpKeys(std::vector<std::string> keys) {
  auto& self = Instance();
  // The set serves the lookups in isKey and must be built before the vector is moved away on the
  // next line. Existing counts are left alone.
  self.availableKeySet_ = std::unordered_set<std::string>(keys.begin(), keys.end());
  self.availableExpKeyArray_ = std::move(keys);
}

void QFAdvExpManager::updateExpValue(const std::string& key) { Instance().setStoreValue(key); }

void QFAdvExpManager::setStoreValue(const std::string& key) {
  // Unlisted keys leave here, before the save countdown, so they never bring a save nearer.
  if (!isKey(key)) return;
  std::string stamp = getKeyTimeString(key);
  auto it = expValueCache_.find(key);
  if (it != expValueCache_.end()) {
    int count = it->second.exp_value;
    // Within the period the count rises by one and stops at the int maximum instead of
    // overflowing. With an old stamp it restarts at 1, since this event is the first of the new
    // period: 7 from yesterday becomes 1, not 8.
    it->second.exp_value = it->second.exp_time == stamp ? (count < std::numeric_limits<int>::max() ? count + 1 : count) : 1;
    it->second.exp_time = stamp;
  } else {
    expValueCache_.emplace(key, QFAdvExpCacheItem{key, 1, stamp});
  }
  // The countdown restarts even when saveDue only postpones the write; the postponed save will
  // include whatever is counted until then.
  if (--updateValue_ <= 0) {
    updateValue_ = kSaveEvery;
    saveDue();
  }
}

void QFAdvExpManager::saveDue() {
  // One show counts up to fifteen keys and a frame may show several ads: the record is written
  // at most once a frame, a later due save goes to the start of the next frame.
  int64_t frame = platform::Time::frameCount();
  // The first due save of a frame is written at once, and further ones in that frame fall through
  // to the posted task.
  if (frame != lastSaveFrame_) {
    lastSaveFrame_ = frame;
    saveExpValueCache();
    return;
  }
  // One posted task is enough, because it writes the cache as it stands when it runs.
  if (savePending_) return;
  savePending_ = true;
  platform::Frame::postToMainThread([] {
    // The manager may be gone by the time the task runs, and calling Instance without this check
    // could create it again.
    if (!hasInstance()) return;
    auto& self = Instance();
    if (!self.savePending_) return;
    self.savePending_ = false;
    self.lastSaveFrame_ = platform::Time::frameCount();
    self.saveExpValueCache();
  });
}

double QFAdvExpManager::getStoreValue(const std::string& key) {
  if (!isKey(key)) return 0;
  auto it = expValueCache_.find(key);
  if (it == expValueCache_.end()) return 0;
  std::string stamp = getKeyTimeString(key);
  if (it->second.exp_time == stamp) return it->second.exp_value;
  // Resetting the entry in memory makes later reads in this period take the short path above; it
  // does not make a save due.
  it->second.exp_time = stamp;
  it->second.exp_value = 0;
  return 0;
}

// ---- expressions ----

std::vector<std::string> QFAdvExpManager::trimCalcExp(const std::string& exp) { return trimCalcExp(exp, 0); }

// Scans from the last character to the first; operands and groups are collected backwards and
// turned round when they are emitted, so each level is one pass.
std::vector<std::string> QFAdvExpManager::trimCalcExp(const std::string& exp, int outerDepth) {
  std::string s;
  // Blanks are removed first, so two-character operators can be matched by position and a key may
  // not rely on inner spaces.
  for (char c : exp)
    if (c != '\n' && c != ' ' && c != '\t' && c != '\r') s += c;

  const auto& symbols = SYMBOL();
  std::vector<std::string> output;
  std::vector<std::string> stack;
  std::string operandBackwards;
  std::string groupBackwards;
  int depth = 0;

  for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i) {
    char c = s[i];
    if (c == ')') {
      ++depth;
      // The nesting of the enclosing calls is added, so the limit covers the whole expression and
      // bounds the recursion.
      if (outerDepth + depth > kMaxParenthesisDepth)
        throw ExpError("parentheses nested deeper than " + std::to_string(kMaxParenthesisDepth));
      groupBackwards += c;
    } else if (c == '(') {
      groupBackwards += c;
      // Depth 1 means this parenthesis closes the outermost group of this level. Its inside is
      // parsed by a recursive call; deeper parentheses are merely collected and handled there.
      if (depth == 1) {
        std::string group = reversed(groupBackwards);
        auto inner = trimCalcExp(group.substr(1, group.size() - 2), outerDepth + 1);
        // The output is held back to front until the final reverse, so the inner prefix tokens go
        // in reversed.
        output.insert(output.end(), inner.rbegin(), inner.rend());
        groupBackwards.clear();
        depth = 0;
      } else {
        --depth;
      }
    } else if (depth != 0) {
      groupBackwards += c;
    } else {
      bool isOperator = false;
      for (int len : SYMBOLKeys) {
        // A two-character operator cannot end at index 0. A lone "=" matches no operator and joins
        // the operand, so "a=b" becomes one unknown token and the expression does not hold.
        if (i < len - 1) continue;
        std::string candidate = s.substr(i - (len - 1), len);
        auto sym = symbols.find(candidate);
        if (sym == symbols.end()) continue;
        i -= len - 1;
        if (!operandBackwards.empty()) {
          output.push_back(reversed(operandBackwards));
          operandBackwards.clear();
        }
        // Only strictly tighter operators are popped, which keeps equal ones grouped from the
        // left: "a-b-c" becomes - - a b c, that is (a-b)-c. For "a+b*c" the waiting * is popped
        // when + arrives, giving + a * b c.
        while (!stack.empty() && symbols.at(stack.back()).order > sym->second.order) {
          output.push_back(stack.back());
          stack.pop_back();
        }
        stack.push_back(candidate);
        isOperator = true;
        break;
      }
      if (!isOperator) operandBackwards += c;
    }
  }
  if (!operandBackwards.empty()) output.push_back(reversed(operandBackwards));
  std::erase_if(output, [](const std::string& t) { return t.empty(); });
  // The operators still waiting follow the operands from the top of the stack down, so after the
  // reverse the loosest one stands first.
  output.insert(output.end(), stack.rbegin(), stack.rend());
  std::reverse(output.begin(), output.end());
  return output;
}

bool QFAdvExpManager::calcExp(const std::string& exp) {
  QFLog::logInfo(TAG, "calcExp：" + exp);
  return Instance().calcExpResults(exp);
}

bool QFAdvExpManager::calcExpResults(const std::string& exp) {
  try {
    std::vector<std::string> tokens = trimCalcExp(exp);
    QFLog::logInfo(TAG, "calcExpResults expArray:" + joined(tokens));
    // An empty expression holds, but one of blanks only yields no tokens and fails at the empty
    // value check below.
    if (exp.empty()) return true;
    const auto& symbols = SYMBOL();
    std::vector<double> values;
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
      const std::string& token = *it;
      if (auto sym = symbols.find(token); sym != symbols.end()) {
        // There is no unary minus: in "a > -5" the minus finds only one value and the expression
        // is rejected.
        if (values.size() < 2) throw ExpError("operator " + token + " needs two values");
        // Walking from the right pushes the right operand first, so the first value popped is the
        // left one: "5-3" pushes 3, then 5, and computes 5 - 3.
        double a = values.back();
        values.pop_back();
        double b = values.back();
        values.pop_back();
        values.push_back(sym->second.handler(a, b));
      } else if (isKey(token)) {
        values.push_back(getStoreValue(token));
      } else if (isNumberToken(token)) {
        values.push_back(platform::codec::parseDouble(token).value_or(0));
      } else {
        // One unknown token fails the whole expression, even beside a true operand of ||, because
        // operands are not short-circuited.
        return false;
      }
    }
    if (values.empty()) throw ExpError("no value left");
    double result = values.front();
    QFLog::logInfo(TAG, "calcExpResults：" + platform::codec::formatNumber(result));
    return result > 0;
  } catch (const std::exception& e) {
    QFLog::logWarning(TAG, std::string("calcExpResults exp规则错误：") + e.what());
    return false;
  }
}

}  // namespace QFSDK::Base::Ad
