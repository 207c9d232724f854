/*
 * Joins tag and message into one line and hands it to the platform log at the matching level. One
 * shared flag gates all three levels, so errors are silent too until setDebug(true), and again
 * after a platform reset.
 */
#include "sdk/tools/QFLog.h"

#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace QFSDK::Tools {

namespace {
bool& debugFlag() {
  static bool flag = false;
  static int hook = platform::registerResetHook("QFLog", [] { flag = false; });
  (void)hook;
  return flag;
}

std::string line(std::string_view tag, std::string_view msg) {
  std::string s(QFLog::BASE_TAG);
  s.append(tag).append(QFLog::TAG_SPLIT).append(msg);
  return s;
}
}  // namespace

bool QFLog::isDebug() { return debugFlag(); }
void QFLog::setDebug(bool debug) { debugFlag() = debug; }

void QFLog::logInfo(std::string_view tag, std::string_view msg) {
  // The flag is tested before line() runs, so a silent call builds no string.
  if (isDebug()) platform::log::info(line(tag, msg));
}
void QFLog::logWarning(std::string_view tag, std::string_view msg) {
  if (isDebug()) platform::log::warning(line(tag, msg));
}
void QFLog::logError(std::string_view tag, std::string_view msg) {
  if (isDebug()) platform::log::error(line(tag, msg));
}

}  // namespace QFSDK::Tools
