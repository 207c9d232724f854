/*
 * Static helpers that turn loose text into values, draw weighted or percentage chances, compare
 * and print times, pack data, handle files and make identifiers. Larger helpers build on smaller
 * ones: the list parsers split with safeParseST and convert each part, the date tests reduce
 * seconds to day numbers, and text compression chains bytes, gzip and Base64, which decompression
 * undoes in reverse. Parsing answers bad input with a default, while a failed file write throws.
 * Apart from the constant unit tables, nothing is kept between calls.
 */
#include "framework/core/Tools.h"

#include <climits>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/codec/Number.h"
#include "platform/core/LocalTime.h"
#include "platform/files/Files.h"

using platform::Bytes;
using platform::LocalTime;
namespace codec = platform::codec;
namespace fs = std::filesystem;

// The index equals the number of divisions made by getBigNumberStr. The array size is fixed in the
// header, and a missing entry would become an empty unit.
const std::array<std::string, 13> Tools::unitStr3 = {"", "K", "M", "B", "T", "AA", "AB",
                                                     "AC", "AD", "AE", "AF", "AG", "AH"};
const std::array<std::string, 12> Tools::unitStr4 = {"", "万", "亿", "兆", "京", "垓",
                                                     "杼", "穰", "沟", "涧", "正", "载"};

// ---- Parsing -------------------------------------------------------------------------------------

int Tools::safeParseInt(std::string_view value, int defaultValue) {
  return codec::parseInt(value).value_or(defaultValue);
}

int64_t Tools::safeParseLong(std::string_view value, int64_t defaultValue) {
  return codec::parseInt64(value).value_or(defaultValue);
}

float Tools::safeParseFloat(std::string_view value, float defaultValue) {
  return codec::parseFloat(value).value_or(defaultValue);
}

std::vector<std::string> Tools::safeParseST(std::string_view value) {
  std::vector<std::string> parts;
  // Without this test an empty text would give one empty part instead of none.
  if (value.empty()) return parts;
  size_t start = 0;
  for (;;) {
    size_t end = value.find(';', start);
    if (end == std::string_view::npos) {
      parts.emplace_back(value.substr(start));
      return parts;
    }
    parts.emplace_back(value.substr(start, end - start));
    // After a trailing ";" start equals the length; substr still accepts that and gives the last
    // empty part, so "a;" yields "a" and "".
    start = end + 1;
  }
}

// A bad part becomes 0 rather than being dropped, so positions are kept: "3;x;5" gives 3, 0, 5.
std::vector<int> Tools::safeParseIT(std::string_view value) {
  std::vector<int> out;
  for (const auto& part : safeParseST(value)) out.push_back(safeParseInt(part, 0));
  return out;
}

std::vector<float> Tools::safeParseFT(std::string_view value) {
  std::vector<float> out;
  for (const auto& part : safeParseST(value)) out.push_back(safeParseFloat(part, 0));
  return out;
}

bool Tools::safeParseBool(std::string_view value) {
  if (value.empty() || value == "0") return false;
  static constexpr std::string_view kFalse = "false";
  // The length test also keeps kFalse[i] in range below. Other words, such as "no", count as true.
  if (value.size() != kFalse.size()) return true;
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kFalse[i]) return true;
  }
  return false;
}

// ---- Chance and picks ------------------------------------------------------------------------------

bool Tools::randomEnable(int rate) {
  if (rate <= 0) return false;
  // The draw includes both 1 and 100, so a rate of 30 succeeds on 30 of the 100 values.
  return rate >= QFMath::random(1, 100);
}

bool Tools::randomEnable(float rate) {
  // Without this test a draw of exactly 0 would let a rate of 0 succeed.
  if (rate <= 0) return false;
  return QFMath::random() <= rate;
}

// Walks the weights, taking each one off the draw until the rest fits. With {2, 0, 3} the draw is
// 1 to 5: 1 and 2 pick index 0, while 3 becomes 1, passes over the zero weight and picks index 2.
int Tools::circleRandomList(const std::vector<int>& weights) {
  // Summed in 64 bits so that adding large int weights does not overflow; the draw itself is
  // limited to the int range.
  int64_t sum = 0;
  for (int w : weights) sum += w;
  if (sum <= 0) return -1;
  int64_t r = QFMath::random(1, static_cast<int>(std::min<int64_t>(sum, INT_MAX)));
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] >= r) return static_cast<int>(i);
    r -= weights[i];
  }
  return -1;
}

std::vector<int> Tools::makeArray(int len) {
  std::vector<int> out;
  for (int i = 0; i < len; ++i) out.push_back(i);
  return out;
}

// ---- Time ----------------------------------------------------------------------------------------

int64_t Tools::nowMillisecond() { return LocalTime::nowMilliseconds(); }
int64_t Tools::nowSecond() { return LocalTime::nowSeconds(); }

namespace {
// Rounds down, whereas C++ division rounds toward zero. Second -1 has quotient 0 and remainder -1,
// so it lands on day -1 and not on day 0.
int64_t dayNumber(int64_t sec) {
  int64_t d = sec / LocalTime::kSecondsPerDay;
  return (sec % LocalTime::kSecondsPerDay < 0) ? d - 1 : d;
}
}  // namespace

bool Tools::isOneDay(int64_t sec1, int64_t sec2) { return dayNumber(sec1) == dayNumber(sec2); }

// Subtracting the weekday gives each date the day number of its Sunday. Wednesday, day 10, gives
// 10 - 3 = 7 and Saturday, day 13, gives 13 - 6 = 7, but the next Sunday stays 14.
bool Tools::isSameWeek(int64_t sec1, int64_t sec2) {
  auto weekStart = [](int64_t sec) {
    int64_t day = dayNumber(sec);
    return day - LocalTime::toCivil(sec).weekday;  // back to that week's Sunday
  };
  return weekStart(sec1) == weekStart(sec2);
}

std::string Tools::formatFullTime() { return LocalTime::format(nowSecond()); }

// The hours are neither padded nor wrapped at a day: 125 gives "02:05" and 90000 gives "25:00:00".
std::string Tools::formatTime(int secTime) {
  if (secTime <= 0) return "00:00";
  std::string prefix = secTime >= 3600 ? fmt::format("{}:", secTime / 3600) : std::string();
  return fmt::format("{}{:02}:{:02}", prefix, secTime % 3600 / 60, secTime % 60);
}

std::string Tools::getBigNumberStr(double count, bool step3) {
  const double base = step3 ? 1000.0 : 10000.0;
  const size_t last = step3 ? unitStr3.size() - 1 : unitStr4.size() - 1;
  size_t i = 0;
  // The comparison is strict, so with step3 1000 stays "1000.0", while 1500000 is divided twice
  // and becomes "1.5M". The limit on i keeps the unit index inside the table.
  while (count > base && i < last) {
    count /= base;
    ++i;
  }
  return fmt::format("{:.1f}{}", count, step3 ? unitStr3[i] : unitStr4[i]);
}

// ---- Compression ------------------------------------------------------------------------------------

Bytes Tools::compressBytes(const Bytes& data) { return codec::gzip(data); }
Bytes Tools::decompressBytes(const Bytes& data) { return codec::gunzip(data); }

// Base64 comes last because gzip output is binary and could not be carried as text.
// zipBytesToBase64 produces the same format, so unzipBase64ToBytes can read this result too.
std::string Tools::compressStringToBase64(std::string_view str) {
  return codec::base64Encode(codec::gzip(codec::asBytes(str)));
}

std::string Tools::decompressBase64ToStr(std::string_view base64) {
  return codec::asText(codec::gunzip(codec::base64Decode(base64)));
}

Bytes Tools::zipString(std::string_view str) { return codec::gzip(codec::asBytes(str)); }
std::string Tools::unzipString(const Bytes& buffer) { return codec::asText(codec::gunzip(buffer)); }
std::string Tools::zipBytesToBase64(const Bytes& data) { return codec::base64Encode(codec::gzip(data)); }
Bytes Tools::unzipBase64ToBytes(std::string_view str) { return codec::gunzip(codec::base64Decode(str)); }

// ---- Files ------------------------------------------------------------------------------------------

bool Tools::ExistsDirectory(const std::string& path) {
  // With an error_code, a path that cannot be examined reads as false instead of throwing.
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Tools::ExistsFile(const std::string& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

void Tools::CreateDirectory(const std::string& path) { fs::create_directories(path); }
// A missing path is no error for remove_all or remove; other failures throw, as no error_code is
// passed.
void Tools::DeleteDirectory(const std::string& path) { fs::remove_all(path); }
void Tools::DeleteFile(const std::string& file) { fs::remove(file); }

std::string Tools::ReadAllText(const std::string& fileName) { return platform::files::readFile(fileName); }

void Tools::WriteAllText(const std::string& file, std::string_view text) {
  // Turns the writer's false result into an exception, so callers need not test a return value.
  if (!platform::files::writeFileAtomic(file, text)) throw std::runtime_error("cannot write " + file);
}

// ---- Identifiers ----------------------------------------------------------------------------------

std::string Tools::generateUUID() {
  static constexpr std::string_view kLayout = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
  static constexpr std::string_view kHex = "0123456789abcdef";
  // The clock seeds the digits; each step mixes in a fresh random nibble.
  int64_t t = LocalTime::nowTicks();
  std::string out;
  out.reserve(kLayout.size());
  for (char c : kLayout) {
    int64_t b = static_cast<int64_t>(16.0f * QFMath::random());
    // The double remainder keeps the digit within 0 to 15, even for a negative sum or a b of 16.
    int64_t d = ((t + b) % 16 + 16) % 16;
    // For y, d % 4 + 8 limits the digit to 8 through b: d = 7 gives 11, which is "b". Dashes and
    // the 4 are copied from the layout.
    if (c == 'x') out += kHex[static_cast<size_t>(d)];
    else if (c == 'y') out += kHex[static_cast<size_t>(d % 4 + 8)];
    else out += c;
    // Moves on to the next hexadecimal digit of the clock value, carrying the random part along.
    t = (t + b) / 16;
  }
  return out;
}

// Keeps the first two digits and packs the other 30 in threes: 12 bits become two characters of 6
// bits each, so 2 + 10 * 2 = 22 characters.
std::string Tools::compressUuid(std::string_view uuid) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string hex;
  for (char c : uuid)
    if (c != '-') hex += c;
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  // Exactly 32 digits are needed for the groups of three below to come out even.
  if (hex.size() != 32) return "";
  for (char c : hex)
    if (digit(c) < 0) return "";
  std::string out = hex.substr(0, 2);
  for (size_t i = 2; i + 2 < hex.size(); i += 3) {
    // For "123", 1 * 4 + 2 / 4 = 4 gives "E" and 2 * 16 + 3 = 35 gives "j". For "fff" both indexes
    // are 63, the last one in the alphabet.
    int a = digit(hex[i]), b = digit(hex[i + 1]), c = digit(hex[i + 2]);
    out += kAlphabet[static_cast<size_t>(a * 4 + b / 4)];
    out += kAlphabet[static_cast<size_t>((b % 4) * 16 + c)];
  }
  return out;
}
