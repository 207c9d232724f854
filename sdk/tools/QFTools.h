// The SDK's toolbox: local time texts and millisecond stamps (since 0001-01-01 local time), the
// device-id UUID, random numbers, defensive JSON readers, MD5/Base64, cache paths and whole-text
// files. Stateless; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/Json.h"

namespace QFSDK::Tools {

class QFTools {
 public:
  static constexpr const char* TAG = "Tools/QFTools";

  // --- Time and device ---
  // Patterns of y, M, d, H, m, s and S/f (milliseconds), zero-padded by their count; other
  // characters are copied. The empty format gives "MM/dd/yyyy HH:mm:ss".
  static std::string GetTime(std::string_view format);
  static std::string formatTime(int64_t millisecondStamp, std::string_view format);
  // Milliseconds since 0001-01-01 00:00 local time.
  static int64_t GetTimeStamp();
  // The Monday of the stamp's week (a Sunday belongs to the week before), time of day kept.
  static int64_t GetMondayDate(int64_t millisecondStamp);
  static std::string CurrentDeviceModel();
  static std::string OperatingSystem();
  static int Px2Dp(float px);
  static bool IsLandscape();

  // --- Random and identifiers (the shared engine generator) ---
  static float random();                 // 0..1, both ends
  static int random(int value);          // 1..value, both ends
  static int random(int min, int max);   // min..max-1; min when equal
  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", digits from the clock's ticks mixed with draws.
  static std::string generateUUID();
  static std::string MD5(std::string_view text);
  static std::string Base64Encode(std::string_view text);
  // None when the text is not Base64.
  static std::optional<std::string> Base64Decode(std::string_view text);
  // At most `limit` bytes, cut on a UTF-8 character boundary and marked "...(N bytes)" when cut,
  // so outside texts stay short and valid in log lines.
  static std::string cutText(const std::string& text, size_t limit);

  // --- JSON readers (null json counts as an empty object). A JSON integer is one that fits
  // 32 bits; a larger whole number is a "long" and is no integer to these readers. ---
  static platform::Json GetJsonData(const platform::Json& json, const std::string& key);
  static platform::Json GetJsonData(const platform::Json& json, const std::string& key, platform::Json def);
  // Trimmed text of a JSON string, else none / def.
  static std::optional<std::string> getStringValue(const platform::Json& json, const std::string& key);
  static std::string getStringValue(const platform::Json& json, const std::string& key, const std::string& def);
  static bool getBoolValue(const platform::Json& json, const std::string& key, bool def);
  // The value when it is such an integer; none otherwise.
  static std::optional<int> asInt(const platform::Json& value);
  // An integer as is, a double cut toward zero, else def.
  static int getIntValue(const platform::Json& json, const std::string& key, int def);
  // A double as is, an integer widened, else def.
  static double getDoubleValue(const platform::Json& json, const std::string& key, double def);
  // An integer as is, or a string holding a whole number (blanks and a sign allowed), else def.
  static int getParseIntValue(const platform::Json& json, const std::string& key, int def);
  // The built-in text resource `name` parsed as JSON; null (with an error line) when missing.
  static platform::Json Readjson(const std::string& name);
  // The built-in text resource `name`; none when missing.
  static std::optional<std::string> ReadBuiltinText(const std::string& name);

  // --- Files ---
  static std::string getCacheQFSDKPath(const std::string& key);
  static std::string getCacheGamePath(const std::string& key);
  // None when the file does not exist.
  static std::optional<std::string> ReadAllText(const std::string& path);
  // Makes missing folders; replaces the file atomically. False (logged) on failure.
  static bool WriteAllText(const std::string& path, std::string_view text);
  static void DeleteFile(const std::string& path);
};

}  // namespace QFSDK::Tools
