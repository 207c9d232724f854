/*
 * Gathers helpers that keep no state of their own: time text, device facts, random values, text
 * codecs, JSON lookups and file access. The JSON getters find a value through member(), and those
 * that want an int share asInt() for the range check; an absent key or unfit type gives the
 * default or nothing instead of an exception. The two path builders join folder and key without
 * checking the key, so callers must do that before they pass the path to the read, write and
 * delete calls.
 */
#include "sdk/tools/QFTools.h"

#include <sys/utsname.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include <fmt/format.h>

#include "platform/assets/Resources.h"
#include "platform/codec/Bytes.h"
#include "platform/codec/Number.h"
#include "platform/core/Application.h"
#include "platform/core/LocalTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/files/Files.h"
#include "sdk/tools/QFLog.h"

namespace QFSDK::Tools {

using platform::Json;
using platform::LocalTime;

namespace {
constexpr int64_t kMsPerDay = LocalTime::kSecondsPerDay * 1000;

// A json that is no object counts as lacking the key. The pointer leads into json, so it must not
// outlive it.
const Json* member(const Json& json, const std::string& key) {
  if (!json.is_object()) return nullptr;
  auto it = json.find(key);
  return it == json.end() ? nullptr : &*it;
}

std::string trim(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return std::string(s.substr(b, e - b + 1));
}
}  // namespace

std::optional<int> QFTools::asInt(const Json& v) {
  // Unsigned goes first because is_number_integer() is true for it too: 18446744073709551615 read
  // as int64_t would become -1 and pass the range test below.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Works on runs of one repeated letter, and the run's length is the least number of digits: for
// March "M" gives "3" and "MM" gives "03". Other characters are copied. There is no quoting, so a
// "d" or "s" meant as plain text becomes a number.
std::string QFTools::formatTime(int64_t stamp, std::string_view format) {
  if (format.empty()) format = "MM/dd/yyyy HH:mm:ss";
  platform::CivilTime c = LocalTime::toCivilMilliseconds(stamp);
  std::string out;
  for (size_t i = 0; i < format.size();) {
    char ch = format[i];
    size_t n = 1;
    while (i + n < format.size() && format[i + n] == ch) ++n;
    auto padded = [&](int value) { out += fmt::format("{:0{}d}", value, static_cast<int>(n)); };
    switch (ch) {
      case 'y':
        // Only a run of exactly two shortens the year: 2024 gives "24" for "yy" and "2024" for
        // "yyyy".
        if (n == 2)
          out += fmt::format("{:02d}", c.year % 100);
        else
          padded(c.year);
        break;
      case 'M': padded(c.month); break;
      case 'd': padded(c.day); break;
      case 'H': padded(c.hour); break;
      case 'm': padded(c.minute); break;
      case 's': padded(c.second); break;
      case 'S':
      case 'f': padded(c.millisecond); break;
      default: out.append(n, ch); break;
    }
    i += n;
  }
  return out;
}

std::string QFTools::GetTime(std::string_view format) { return formatTime(GetTimeStamp(), format); }

int64_t QFTools::GetTimeStamp() {
  // 100-ns ticks over 10,000, rounded to the nearest millisecond.
  int64_t ticks = LocalTime::nowTicks();
  // Adding half the divisor rounds instead of cutting: 14999 ticks give 1 ms, 15000 give 2.
  return (ticks + 5000) / 10000;
}

int64_t QFTools::GetMondayDate(int64_t stamp) {
  platform::CivilTime c = LocalTime::toCivilMilliseconds(stamp);
  // Sunday is 0 but closes the week here, so it goes back 6 days; Wednesday, 3, goes back 2.
  int back = c.weekday == 0 ? 6 : c.weekday - 1;
  // Takes off whole 24-hour days and does not cut the result to midnight.
  return stamp - int64_t{back} * kMsPerDay;
}

std::string QFTools::CurrentDeviceModel() {
  utsname u{};
  if (uname(&u) != 0) return "PC";
  return std::string("PC ") + u.machine;
}

std::string QFTools::OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

int QFTools::Px2Dp(float px) {
  float dpi = platform::Screen::dpi();
  // An unknown dpi counts as 160, where one pixel is one dp, which also avoids a division by zero.
  // At 320 dpi, 100 px give 50.
  if (dpi <= 0) dpi = 160;
  return static_cast<int>(px * 160.0f / dpi);
}

bool QFTools::IsLandscape() { return platform::Screen::isLandscape(); }

float QFTools::random() { return platform::Random::value(); }
int QFTools::random(int value) { return platform::Random::range(1, value + 1); }
int QFTools::random(int min, int max) { return platform::Random::range(min, max); }

std::string QFTools::generateUUID() {
  static constexpr std::string_view kPattern = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
  static constexpr char kHex[] = "0123456789abcdef";
  // The clock value is used up as base-16 digits, with a random draw added at each step. With v =
  // 100 and r = 5 the sum is 105: the digit is 9 and 6 is carried on.
  uint64_t v = static_cast<uint64_t>(LocalTime::nowTicks());
  std::string out;
  out.reserve(kPattern.size());
  for (char c : kPattern) {
    // 0..16: the draw includes 1.
    auto r = static_cast<uint64_t>(std::floor(16.0f * platform::Random::value()));
    uint64_t d = (v + r) % 16;
    // For "y" the two low bits stay and 8 is set, so the digit is 8, 9, a or b, as the UUID
    // variant requires; d = 6 gives "a". Dashes and the "4" are copied but use up a draw as well.
    if (c == 'x')
      out += kHex[d];
    else if (c == 'y')
      out += kHex[(d & 3) | 8];
    else
      out += c;
    v = (v + r) / 16;
  }
  return out;
}

// The limit counts bytes, and the suffix comes on top of it. The loop steps back over UTF-8
// continuation bytes so that no character is split: "a€b" has 5 bytes, and a limit of 2 falls
// inside the "€", so the result is "a...(5 bytes)".
std::string QFTools::cutText(const std::string& s, size_t limit) {
  if (s.size() <= limit) return s;
  size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n) + "...(" + std::to_string(s.size()) + " bytes)";
}

std::string QFTools::MD5(std::string_view text) { return platform::codec::md5Hex(text); }

std::string QFTools::Base64Encode(std::string_view text) {
  return platform::codec::base64Encode(platform::codec::asBytes(text));
}

// Malformed input gives none; the codec's exception stops here.
std::optional<std::string> QFTools::Base64Decode(std::string_view text) {
  try {
    return platform::codec::asText(platform::codec::base64Decode(text));
  } catch (const platform::CodecError&) {
    return std::nullopt;
  }
}

Json QFTools::GetJsonData(const Json& json, const std::string& key) {
  const Json* v = member(json, key);
  return v ? *v : Json(nullptr);
}

Json QFTools::GetJsonData(const Json& json, const std::string& key, Json def) {
  const Json* v = member(json, key);
  // The default covers only an absent key; a key that holds null returns that null.
  return v ? *v : def;
}

// A value of another type counts as missing. A string of blanks is trimmed to "" and still counts
// as present, so the overload with a default returns "" for it.
std::optional<std::string> QFTools::getStringValue(const Json& json, const std::string& key) {
  const Json* v = member(json, key);
  if (!v || !v->is_string()) return std::nullopt;
  return trim(v->get_ref<const std::string&>());
}

std::string QFTools::getStringValue(const Json& json, const std::string& key, const std::string& def) {
  return getStringValue(json, key).value_or(def);
}

bool QFTools::getBoolValue(const Json& json, const std::string& key, bool def) {
  const Json* v = member(json, key);
  return v && v->is_boolean() ? v->get<bool>() : def;
}

int QFTools::getIntValue(const Json& json, const std::string& key, int def) {
  const Json* v = member(json, key);
  if (!v) return def;
  if (auto i = QFTools::asInt(*v)) return *i;
  if (v->is_number_float()) {
    // The fraction is dropped toward zero before the range test, so -2.9 gives -2 and 2147483647.5
    // still fits. The test must precede the cast, because converting a double that int cannot hold
    // is undefined.
    double d = std::trunc(v->get<double>());
    if (std::isfinite(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
  }
  return def;
}

double QFTools::getDoubleValue(const Json& json, const std::string& key, double def) {
  const Json* v = member(json, key);
  if (!v) return def;
  if (v->is_number_float()) return v->get<double>();
  // Whole numbers pass through asInt, so 3000000000 gives the default while 3000000000.0 is
  // returned by the line above.
  if (auto i = QFTools::asInt(*v)) return *i;
  return def;
}

int QFTools::getParseIntValue(const Json& json, const std::string& key, int def) {
  const Json* v = member(json, key);
  if (!v) return def;
  if (auto i = QFTools::asInt(*v)) return *i;
  // Text is parsed here, unlike in getIntValue, while a float such as 5.0 gives the default.
  if (v->is_string()) return platform::codec::parseInt(v->get_ref<const std::string&>()).value_or(def);
  return def;
}

std::optional<std::string> QFTools::ReadBuiltinText(const std::string& name) {
  auto asset = platform::Resources::loadText(name);
  if (!asset) return std::nullopt;
  return asset->text();
}

// A missing resource and malformed text both return JSON null; only the log tells them apart.
Json QFTools::Readjson(const std::string& name) {
  auto text = ReadBuiltinText(name);
  if (!text) {
    QFLog::logError(TAG, "Readjson 找不到" + name + "文件，请先编译资源.");
    return nullptr;
  }
  try {
    return platform::codec::parseJson(*text);
  } catch (const platform::JsonError& e) {
    QFLog::logError(TAG, "Readjson " + name + ": " + e.what());
    return nullptr;
  }
}

std::string QFTools::getCacheQFSDKPath(const std::string& key) {
  return platform::Application::persistentDataPath() + "/qfsdk/" + key;
}

std::string QFTools::getCacheGamePath(const std::string& key) {
  return platform::Application::persistentDataPath() + "/game/" + key;
}

std::optional<std::string> QFTools::ReadAllText(const std::string& path) {
  std::error_code ec;
  // The error-code form does not throw, so a path that cannot be examined counts as missing, as
  // does a folder.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  return platform::files::readFile(path);
}

bool QFTools::WriteAllText(const std::string& path, std::string_view text) {
  return platform::files::writeFileAtomic(path, text);
}

void QFTools::DeleteFile(const std::string& path) { platform::files::deleteFile(path); }

}  // namespace QFSDK::Tools
