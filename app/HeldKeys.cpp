/*
 * Turns key-hold text into a list of HeldKey ranges and replays them on the keyboard frame by
 * frame. Parsing only collects ranges; nothing is pressed until applyHeldKeys is called with a
 * frame number, once per frame in rising order.
 */
#include "app/HeldKeys.h"

#include <charconv>

namespace app {

namespace {
bool parseFrame(std::string_view text, int& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be consumed, so "12x" and an empty number are both refused.
  return ec == std::errc() && p == text.data() + text.size();
}

bool parseOne(std::string_view text, HeldKey& out) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  const size_t dash = text.find('-', colon);
  if (dash == std::string_view::npos) return false;
  auto key = platform::input::keyByName(text.substr(0, colon));
  if (!key) return false;
  out.key = *key;
  return parseFrame(text.substr(colon + 1, dash - colon - 1), out.first) && parseFrame(text.substr(dash + 1), out.last) &&
         out.first >= 1 && out.last >= out.first;
}
}  // namespace

bool parseHeldKeys(std::string_view text, std::vector<HeldKey>& out, std::string& error) {
  while (!text.empty()) {
    const size_t comma = text.find(',');
    HeldKey held;
    if (!parseOne(text.substr(0, comma), held)) {
      error = "--keys needs KEY:FIRST-LAST (a key name such as D, LeftControl or F1; frames from 1), got '" +
              std::string(text.substr(0, comma)) + "'";
      return false;
    }
    // Keys before a bad item stay in the list.
    out.push_back(held);
    // A trailing comma leaves nothing to parse and is accepted.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  return true;
}

void applyHeldKeys(const std::vector<HeldKey>& keys, int frame) {
  for (const auto& k : keys) {
    if (frame == k.first) platform::input::Keyboard::press(k.key);
    // LAST is inclusive: "D:5-7" presses at 5 and releases at 8.
    if (frame == k.last + 1) platform::input::Keyboard::release(k.key);
  }
}

}  // namespace app
