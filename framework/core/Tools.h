// The static utility class every subsystem uses: parsing that never fails, chances and random
// picks, local time (whole seconds since year 1, the unit of every saved time), short texts of
// durations and large numbers, gzip and Base64 text compression, plain files, by-name access to
// record members, and random identifiers.
//
// Sections: parsing | chance and picks | time | compression | files | named fields | identifiers
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/QFMath.h"
#include "platform/codec/Bytes.h"
#include "platform/codec/Fields.h"
#include "platform/codec/Json.h"

class Tools {
 public:
  // Units of getBigNumberStr: powers of 1000 and powers of 10000.
  static const std::array<std::string, 13> unitStr3;
  static const std::array<std::string, 12> unitStr4;

  // ---- Parsing (never throws) ----------------------------------------------------------------

  // Decimal whole number, sign and surrounding blanks allowed; defaultValue otherwise.
  static int safeParseInt(std::string_view value, int defaultValue = 0);
  static int64_t safeParseLong(std::string_view value, int64_t defaultValue = 0);
  static float safeParseFloat(std::string_view value, float defaultValue = 0);
  // The parts between ";" separators, empty parts included; empty for "".
  static std::vector<std::string> safeParseST(std::string_view value);
  // safeParseST parts as numbers, 0 for a part that does not parse.
  static std::vector<int> safeParseIT(std::string_view value);
  static std::vector<float> safeParseFT(std::string_view value);
  // False for "", "0" and "false" in any letter case; true for everything else.
  static bool safeParseBool(std::string_view value);

  // The JSON text read into a fresh T by the checked readers (records by their field list; a
  // number never narrowed: 3e9 for an int does not fit); defaultValue for "", for "null" and
  // when the text is malformed or does not fit T. Saved records read entry by entry instead
  // (FileRecord::readEntries).
  template <class T>
  static T safeParseJson(std::string_view json, T defaultValue = T{}) {
    if (json.empty()) return defaultValue;
    auto tree = platform::codec::tryParseJson(json);
    if (!tree || tree->is_null()) return defaultValue;
    T value{};
    if (!platform::codec::readValueChecked(*tree, value).empty()) return defaultValue;
    return value;
  }

  // A deep copy of obj as a JSON tree.
  template <class T>
  static platform::Json convertToJsonData(const T& obj) {
    return platform::Json(obj);
  }

  // ---- Chance and random picks (the engine's shared generator) --------------------------------

  // Percent chance: false for rate <= 0, always true from 100 on.
  static bool randomEnable(int rate);
  // Probability in [0, 1]: false for rate <= 0.
  static bool randomEnable(float rate);
  static bool randomEnable(double rate) { return randomEnable(static_cast<float>(rate)); }
  // Index picked with probability weight / sum; -1 when the sum is not positive. A weight of 0
  // is never picked.
  static int circleRandom(const std::vector<int>& weights) { return circleRandomList(weights); }
  static int circleRandomList(const std::vector<int>& weights);

  // A uniformly chosen item (removed from arr when removeIt); T{} for an empty list.
  template <class T>
  static T randomFromArr(std::vector<T>& arr, bool removeIt = false) {
    if (arr.empty()) return T{};
    int index = QFMath::random(0, static_cast<int>(arr.size()) - 1);
    T item = arr[static_cast<size_t>(index)];
    if (removeIt) arr.erase(arr.begin() + index);
    return item;
  }

  // Fisher-Yates, in place.
  template <class T>
  static void shuffle(std::vector<T>& data) {
    for (int i = static_cast<int>(data.size()) - 1; i >= 1; --i) {
      int j = QFMath::random(0, i);
      std::swap(data[static_cast<size_t>(i)], data[static_cast<size_t>(j)]);
    }
  }

  // 0, 1, ..., len - 1.
  static std::vector<int> makeArray(int len);

  // Sorts in place by comparer (negative: a before b), or by operator< when none is given.
  // Equal items may change places.
  template <class T>
  static void sort(std::vector<T>& arr, const std::function<int(const T&, const T&)>& comparer = nullptr) {
    if (comparer)
      std::sort(arr.begin(), arr.end(), [&](const T& a, const T& b) { return comparer(a, b) < 0; });
    else
      std::sort(arr.begin(), arr.end());
  }

  template <class T>
  static void debug_log_arr(const T&, std::string_view = "") {}

  // ---- Time (local wall clock, counted from 0001-01-01 00:00:00) ------------------------------

  static int64_t nowMillisecond();
  static int64_t nowSecond();
  // Same calendar date.
  static bool isOneDay(int64_t sec1, int64_t sec2);
  // Same Sunday-to-Saturday week: the Sundays that start the two weeks are the same date.
  static bool isSameWeek(int64_t sec1, int64_t sec2);
  // Now as "yyyy-MM-dd HH:mm:ss".
  static std::string formatFullTime();
  // "mm:ss", with whole hours in front from one hour on ("1:02:05"); "00:00" for 0 and below.
  static std::string formatTime(int secTime);
  // count with one decimal and a unit: powers of 1000 ("1.5K") with step3, else of 10000
  // ("1.2万"). A count up to the base has no unit; past the last unit the number just grows.
  static std::string getBigNumberStr(double count, bool step3);

  // ---- Compression (throws platform::CodecError on malformed input) ---------------------------
  // Decompression stops at 16 MiB of output: past that the data counts as damaged.

  static platform::Bytes compressBytes(const platform::Bytes& data);
  static platform::Bytes decompressBytes(const platform::Bytes& data);
  // Base64 of the gzip stream of the UTF-8 text, and back.
  static std::string compressStringToBase64(std::string_view str);
  static std::string decompressBase64ToStr(std::string_view base64);
  static platform::Bytes zipBytes(const platform::Bytes& data) { return compressBytes(data); }
  static platform::Bytes zipString(std::string_view str);
  static platform::Bytes unzipBytes(const platform::Bytes& buffer) { return decompressBytes(buffer); }
  static std::string unzipString(const platform::Bytes& buffer);
  static std::string zipBytesToBase64(const platform::Bytes& data);
  static platform::Bytes unzipBase64ToBytes(std::string_view str);

  // ---- Files (paths from the caller; failures throw std::exception) ---------------------------

  static bool ExistsDirectory(const std::string& path);
  static bool ExistsFile(const std::string& file);
  // Makes the folder and its missing parents.
  static void CreateDirectory(const std::string& path);
  // Removes the folder with its contents.
  static void DeleteDirectory(const std::string& path);
  static void DeleteFile(const std::string& file);
  // "" when the file does not exist.
  static std::string ReadAllText(const std::string& fileName);
  // Makes or replaces the file atomically.
  static void WriteAllText(const std::string& file, std::string_view text);

  // ---- Named fields (records with a GAME_FIELDS list) -----------------------------------------

  template <class T>
  static bool containField(std::string_view fieldName) {
    return platform::codec::containField<T>(fieldName);
  }
  // A class-wide (static) member of T.
  template <class T, class V>
  static V getFieldValue(std::string_view fieldName) {
    return platform::codec::getStaticFieldValue<T, V>(fieldName);
  }
  // V{} for an empty or unknown name; V{} and the line "getFieldValue error:..." when the member
  // is of another type than V.
  template <class T, class V>
  static V getFieldValue(const T& obj, std::string_view fieldName) {
    return platform::codec::getFieldValue<V>(obj, fieldName);
  }
  template <class T>
  static int getIntField(const T& obj, std::string_view fieldName) {
    return platform::codec::getFieldValue<int>(obj, fieldName);
  }
  template <class T>
  static std::string getStringField(const T& obj, std::string_view fieldName) {
    return platform::codec::getFieldValue<std::string>(obj, fieldName);
  }
  // A new DestType filled from the same-named members of src (throws when their types differ).
  template <class DestType, class Src>
  static DestType convertType(const Src& srcObj) {
    return platform::codec::convertType<DestType>(srcObj);
  }

  // ---- Identifiers ----------------------------------------------------------------------------

  // 36 characters, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" (y one of 8, 9, a, b).
  static std::string generateUUID();
  // The 22-character short form of a 32-hex-digit identifier ("-" ignored); "" for text that is
  // not 32 hex digits.
  static std::string compressUuid(std::string_view uuid);
};
