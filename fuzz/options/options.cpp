// The command lines of the game and the battle runner: one argument per line of the input (a
// NUL byte also ends one), read by both option readers; what they accept must hold together.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/BattleSim.h"
#include "app/HeldKeys.h"
#include "app/Runner.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  std::vector<std::string> args(1);
  for (char c : fuzz::text(data, size)) {
    if (c == '\n' || c == '\0') args.emplace_back();
    else args.back() += c;
  }
  if (args.back().empty()) args.pop_back();
  std::string error;
  if (auto o = app::parseOptions(args, error)) {
    if (!error.empty()) fuzz::fail("accepted options with an error: " + error);
    if (o->frames < -1) fuzz::fail("a negative frame count was accepted");
    if (o->autoplay && o->story) fuzz::fail("--autoplay and --story together were accepted");
    if (!o->screenshot.empty() && o->frames < 0) fuzz::fail("--screenshot without --frames was accepted");
    for (const auto& k : o->keys)
      if (k.first < 1 || k.last < k.first) fuzz::fail("a held key with frames out of order was accepted");
  } else if (error.empty()) {
    fuzz::fail("options refused without a reason");
  }
  error.clear();
  if (auto b = app::parseBattleSimOptions(args, error)) {
    for (const auto& w : b->weapons)
      if (w.empty() || w.find(',') != std::string::npos) fuzz::fail("--weapon accepted an empty or joined id");
    for (const auto& bd : b->builds) {
      if (bd.id.empty() || bd.frame < 1) fuzz::fail("--build accepted an empty id or a frame below 1");
      if (bd.at && !(std::isfinite(bd.at->first) && std::isfinite(bd.at->second))) fuzz::fail("--build accepted a place that is no number");
    }
    if (!b->builds.empty() && !b->buildings) fuzz::fail("--build without the buildings line");
  } else if (error.empty()) {
    fuzz::fail("battle options refused without a reason");
  }
  // Each argument alone as a --keys value.
  for (const auto& a : args) {
    std::vector<app::HeldKey> keys;
    error.clear();
    if (!app::parseHeldKeys(a, keys, error) && error.empty()) fuzz::fail("--keys refused without a reason");
  }
  return 0;
}
