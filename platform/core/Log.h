// The engine log on spdlog: four levels, UTF-8 text, no time stamps so that two seeded runs
// log the same lines. LogCapture collects lines for tests.
#pragma once

#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace platform {

enum class LogLevel { Info, Warning, Error, Exception };

namespace log {
void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);
// An exception caught at a module boundary: its type-independent text is written as an error.
void exception(const std::exception& e);
void exception(std::string_view message);

template <class... A>
void infof(fmt::format_string<A...> f, A&&... a) { info(fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void warningf(fmt::format_string<A...> f, A&&... a) { warning(fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void errorf(fmt::format_string<A...> f, A&&... a) { error(fmt::format(f, std::forward<A>(a)...)); }

// Lines below this level are not written to standard error (captures still see them).
void setConsoleLevel(LogLevel level);
// Silences standard error entirely (tools that print on standard output keep logging to captures).
void setConsoleEnabled(bool enabled);
}  // namespace log

struct LogLine {
  LogLevel level;
  std::string text;
};

// While alive, every log line is also recorded here (nesting allowed).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  std::vector<std::string> texts() const;
  // True when some line contains `part`.
  bool contains(std::string_view part) const;
  bool contains(LogLevel level, std::string_view part) const;
  int count(std::string_view part) const;
  void clear();

  void record(LogLevel level, std::string_view text);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace platform
