/*
 * Sends each log line first to the live captures and then, if its level passes, to standard error
 * through spdlog. All the log functions meet in write, so captures get lines that the console
 * settings hold back. A capture adds itself to the shared list when constructed and leaves it when
 * destroyed, and guards its own lines with its own mutex.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <memory>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace platform {

namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  bool consoleEnabled = true;
  LogLevel consoleLevel = LogLevel::Info;
};

LogState& state() {
  static LogState s;
  static std::once_flag once;
  std::call_once(once, [] {
    s.console = std::make_shared<spdlog::logger>("game", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    s.console->set_pattern("[%l] %v");
    // The logger itself lets everything through; write does the filtering with consoleLevel.
    s.console->set_level(spdlog::level::trace);
    // Warnings and worse are flushed at once, so they are not left in a buffer if the process
    // dies.
    s.console->flush_on(spdlog::level::warn);
  });
  return s;
}

// Exception maps to critical, so the console prefix tells it from a plain error.
spdlog::level::level_enum toSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Exception: return spdlog::level::critical;
  }
  return spdlog::level::info;
}

void write(LogLevel level, std::string_view message) {
  auto& s = state();
  std::vector<LogCapture*> captures;
  {
    std::lock_guard lock(s.mutex);
    captures = s.captures;
  }
  for (auto* c : captures) c->record(level, message);
  // The comparison relies on LogLevel being declared from least to most severe. The message is
  // passed as an argument, not as the format, so braces in it are printed as they are.
  if (s.consoleEnabled && level >= s.consoleLevel) s.console->log(toSpd(level), "{}", message);
}

}  // namespace

namespace log {
void info(std::string_view m) { write(LogLevel::Info, m); }
void warning(std::string_view m) { write(LogLevel::Warning, m); }
void error(std::string_view m) { write(LogLevel::Error, m); }
void exception(const std::exception& e) { write(LogLevel::Exception, e.what()); }
void exception(std::string_view m) { write(LogLevel::Exception, m); }
void setConsoleLevel(LogLevel level) { state().consoleLevel = level; }
void setConsoleEnabled(bool enabled) { state().consoleEnabled = enabled; }
}  // namespace log

LogCapture::LogCapture() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Removed by address, so captures may end in any order, not just the reverse of their creation.
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::record(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  // The text is copied, since the caller's view may not outlive the call.
  lines_.push_back({level, std::string(text)});
}

// Returns a copy, so the caller can walk it while further lines are recorded.
std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

// Takes no lock here because count takes it, and the mutex is not recursive.
bool LogCapture::contains(std::string_view part) const { return count(part) > 0; }

bool LogCapture::contains(LogLevel level, std::string_view part) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text.find(part) != std::string::npos; });
}

// Counts lines, not occurrences: a line that holds the part twice counts once.
int LogCapture::count(std::string_view part) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text.find(part) != std::string::npos; }));
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace platform
