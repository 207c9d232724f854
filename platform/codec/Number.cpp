/*
 * Converts between numbers and text with from_chars and to_chars, which ignore the locale. Parsing
 * trims blanks, drops one leading plus and then requires the number to use up all the remaining
 * text. Whole and real numbers each have one template behind the public functions, and failure is
 * an empty optional.
 */
#include "platform/codec/Number.h"

#include <charconv>
#include <cmath>

namespace platform::codec {

namespace {

std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// from_chars takes no leading "+"; "+-1" must still fail.
std::string_view dropPlus(std::string_view s) {
  // A lone "+" is kept, so from_chars rejects it.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

template <class T>
std::optional<T> parseWhole(std::string_view text) {
  text = dropPlus(trim(text));
  if (text.empty()) return std::nullopt;
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  // from_chars stops at the first character it cannot use: "12a" reads 12, but end falls short of
  // the text's end. Overflow shows in ec instead.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

template <class T>
std::optional<T> parseReal(std::string_view text) {
  text = dropPlus(trim(text));
  if (text.empty()) return std::nullopt;
  // from_chars reads "inf"/"nan" and hex-free general numbers; a number must start with a digit,
  // a point or a sign.
  char c = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
  // For "-inf" c is 'i' and for a lone "-" it is '-', so both stop here; "-.5" goes on.
  if (!(c >= '0' && c <= '9') && c != '.') return std::nullopt;
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

template <class T>
std::string shortest(T value) {
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

}  // namespace

std::optional<int> parseInt(std::string_view text) { return parseWhole<int>(text); }
std::optional<int64_t> parseInt64(std::string_view text) { return parseWhole<int64_t>(text); }
std::optional<float> parseFloat(std::string_view text) { return parseReal<float>(text); }
std::optional<double> parseDouble(std::string_view text) { return parseReal<double>(text); }
std::string formatNumber(double value) { return shortest(value); }
// Needs its own overload: 0.1f gives "0.1", but widened to double it would give
// "0.10000000149011612".
std::string formatNumber(float value) { return shortest(value); }

}  // namespace platform::codec
