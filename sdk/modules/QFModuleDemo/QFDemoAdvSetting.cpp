/*
 * Turns the placement setting into bounded values and hands out load outcomes in rotation. A
 * placement starts from defaults, and each field present in its entry replaces one default after a
 * check of kind and range. The rotation keeps one cursor per scope and placement key in a shared
 * map. Every take reads the setting again, so an edited outcome list applies from the next load
 * while the cursor keeps counting.
 */
#include "sdk/modules/QFModuleDemo/QFDemoAdvSetting.h"

#include <map>
#include <utility>

#include "platform/core/Frame.h"
#include "sdk/base/QFConfig.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Modules::QFModuleDemo {

using Base::Ad::QFAdvEnum;
using platform::Json;
using Tools::QFLog;
using Tools::QFTools;

namespace {
constexpr const char* TAG = "QFModuleDemo/adv";

// Names are compared exactly, including case; a name not in this table is logged and left out.
const std::pair<const char*, DemoOutcome> kOutcomeNames[] = {
    {"complete", DemoOutcome::complete}, {"skip", DemoOutcome::skip},         {"click", DemoOutcome::click},
    {"noFill", DemoOutcome::noFill},     {"showFail", DemoOutcome::showFail}, {"noAnswer", DemoOutcome::noAnswer},
};

// Placements are read at each use: a fault that stays is logged once, not at every read.
void fault(const std::string& arg, const std::string& what) {
  // Holds the latest line only, so what is dropped is a repeat that directly follows the same
  // line.
  static std::string last;
  std::string line = "placement " + QFTools::cutText(arg, 64) + ": " + what;
  if (line == last) return;
  last = line;
  QFLog::logWarning(TAG, line);
}

// Null when `object` is not an object or lacks the key. The pointer leads into `object` and is
// valid only while that value lives unchanged.
const Json* member(const Json& object, const std::string& key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Never returns an empty list, which QFDemoOutcomes::take depends on when it divides by the list's
// size.
std::vector<DemoOutcome> readOutcomes(const Json& list, const std::string& arg) {
  std::vector<DemoOutcome> out;
  if (!list.is_array()) {
    fault(arg, "\"outcomes\" is not a list; complete");
    return {DemoOutcome::complete};
  }
  // The limit counts entries read, not names recognised: of 70 entries the first 64 are looked at,
  // and an unknown name among them still uses a place.
  if (list.size() > QFDemoPlacement::kMaxOutcomes) fault(arg, "\"outcomes\" holds more than 64; the rest are left out");
  for (size_t i = 0; i < list.size() && i < QFDemoPlacement::kMaxOutcomes; ++i) {
    const Json& name = list[i];
    bool known = false;
    for (auto& [text, outcome] : kOutcomeNames) {
      if (name.is_string() && name.get_ref<const std::string&>() == text) {
        // Repeats are kept and act as weights: click, click, noFill gives a click on two loads out
        // of three.
        out.push_back(outcome);
        known = true;
      }
    }
    if (!known) fault(arg, "unknown outcome " + QFTools::cutText(platform::codec::dumpJson(name), 64) + " left out");
  }
  if (out.empty()) {
    fault(arg, "no known outcome; complete");
    out.push_back(DemoOutcome::complete);
  }
  return out;
}

// A value of the wrong kind gives the default, while a number out of range is moved to the nearer
// limit: -5 becomes 0 and 9000 becomes 3600.
double readSeconds(const Json& value, double def, const char* key, const std::string& arg) {
  if (!value.is_number()) {
    fault(arg, std::string("\"") + key + "\" is not a number");
    return def;
  }
  double v = value.get<double>();
  if (v >= 0 && v <= QFDemoPlacement::kMaxSeconds) return v;
  fault(arg, std::string("\"") + key + "\" is outside 0 to 3600");
  return v < 0 ? 0 : QFDemoPlacement::kMaxSeconds;
}

// `text` changes only when the value is a string of at most 1024 bytes. A missing, wrong or longer
// value leaves the caller's default in place; a long text is refused whole, not cut.
void readText(const Json& data, const char* key, std::optional<std::string>& text, const std::string& arg) {
  const Json* v = member(data, key);
  if (!v) return;
  if (!v->is_string()) return fault(arg, std::string("nativeData \"") + key + "\" is not a text");
  if (v->get_ref<const std::string&>().size() > QFDemoPlacement::kMaxTextBytes)
    return fault(arg, std::string("nativeData \"") + key + "\" is longer than 1024 bytes");
  text = v->get<std::string>();
}

// Called only when the key is present, so a placement without "nativeType" keeps the default and
// logs nothing.
QFAdvEnum::AdvType readNativeType(const Json& value, const std::string& arg) {
  if (value.is_string()) {
    const std::string& t = value.get_ref<const std::string&>();
    if (t == "embed") return QFAdvEnum::AdvType::embed;
    if (t == "banner") return QFAdvEnum::AdvType::banner;
    if (t == "inter") return QFAdvEnum::AdvType::inter;
  }
  fault(arg, "\"nativeType\" is none of embed, banner, inter; embed");
  return QFAdvEnum::AdvType::embed;
}

// `taken` counts loads rather than a position in the list, so it stays usable when the list
// changes length. `last` keeps the outcome itself for the same reason.
struct Cursor {
  size_t taken = 0;
  DemoOutcome last = DemoOutcome::complete;
};

std::map<std::pair<std::string, std::string>, Cursor>& cursors() {
  static std::map<std::pair<std::string, std::string>, Cursor> c;
  // A static initialiser runs once, so the reset hook is registered on the first call only, after
  // the map it clears exists.
  static int hook = platform::registerResetHook("QFDemoOutcomes", [] { c.clear(); });
  (void)hook;
  return c;
}
}  // namespace

QFDemoPlacement QFDemoPlacement::from(const Json& setting, const std::string& arg) {
  // Defaults go in first, so every early return and every rejected field still leaves a complete
  // placement.
  QFDemoPlacement p;
  p.nativeData.title = "demo " + arg;
  p.nativeData.desc = kNativeDesc;
  // The shipped picture, as an address of the game's own packages: nothing is downloaded.
  p.nativeData.icon = p.nativeData.url = kNativePicture;
  p.nativeData.targetTitle = "";
  p.nativeData.adSource = "demo";
  const Json* entry = member(setting, arg);
  // An entry that is not an object counts as missing. The "*" entry replaces a missing one and is
  // not merged: if "*" sets showSeconds to 5 and the placement's own entry sets only loadSeconds,
  // showSeconds stays at the default 1.
  if (!entry || !entry->is_object()) entry = member(setting, "*");
  if (!entry || !entry->is_object()) return p;
  if (const Json* v = member(*entry, "outcomes")) p.outcomes = readOutcomes(*v, arg);
  if (const Json* v = member(*entry, "loadSeconds")) p.loadSeconds = readSeconds(*v, p.loadSeconds, "loadSeconds", arg);
  if (const Json* v = member(*entry, "showSeconds")) p.showSeconds = readSeconds(*v, p.showSeconds, "showSeconds", arg);
  if (const Json* v = member(*entry, "nativeType")) p.nativeType = readNativeType(*v, arg);
  if (const Json* d = member(*entry, "nativeData")) {
    if (!d->is_object()) {
      fault(arg, "\"nativeData\" is not an object");
    } else {
      readText(*d, "title", p.nativeData.title, arg);
      readText(*d, "desc", p.nativeData.desc, arg);
      readText(*d, "icon", p.nativeData.icon, arg);
      readText(*d, "url", p.nativeData.url, arg);
      readText(*d, "targetTitle", p.nativeData.targetTitle, arg);
      readText(*d, "adSource", p.nativeData.adSource, arg);
    }
  }
  return p;
}

QFDemoPlacement QFDemoPlacement::of(const std::string& arg) {
  return from(Base::QFConfig::GetJsonData(kSettingKey), arg);
}

DemoOutcome QFDemoOutcomes::take(const std::string& scope, const std::string& arg) {
  std::vector<DemoOutcome> list = QFDemoPlacement::of(arg).outcomes;
  // The first take for a pair creates its cursor at zero.
  Cursor& c = cursors()[{scope, arg}];
  // With the list noFill, click, the loads take noFill, click, noFill and so on. If the list grows
  // to three entries after four loads, 4 % 3 = 1 picks the second entry next.
  c.last = list[c.taken % list.size()];
  ++c.taken;
  return c.last;
}

DemoOutcome QFDemoOutcomes::last(const std::string& scope, const std::string& arg) {
  auto& all = cursors();
  // Uses find rather than the index operator, so asking does not create a cursor.
  auto it = all.find({scope, arg});
  return it == all.end() ? DemoOutcome::complete : it->second.last;
}

}  // namespace QFSDK::Modules::QFModuleDemo
