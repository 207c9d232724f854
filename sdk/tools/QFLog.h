// The SDK's log: lines read "QFSDK/" + tag + ": " + message and are written only while the
// debug switch is on (the SDK manager turns it on at start).
#pragma once

#include <string>
#include <string_view>

namespace QFSDK::Tools {

class QFLog {
 public:
  static constexpr const char* BASE_TAG = "QFSDK/";
  static constexpr const char* TAG_SPLIT = ": ";

  static bool isDebug();
  static void setDebug(bool debug);

  static void logInfo(std::string_view tag, std::string_view msg);
  static void logWarning(std::string_view tag, std::string_view msg);
  static void logError(std::string_view tag, std::string_view msg);
};

}  // namespace QFSDK::Tools
