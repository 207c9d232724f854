/*
 * Picks an index from a list of weights: the weights are summed, a number from 1 up to that sum is
 * drawn, and walk turns it into an index. Tests can replace the random source.
 */
#include "sdk/base/ad/QFAdvDraw.h"

#include <algorithm>
#include <limits>

#include "platform/core/Frame.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Base::Ad {

namespace {
constexpr int64_t kDrawCap = 100;

QFAdvDraw::RandomSource& source() {
  static QFAdvDraw::RandomSource s;
  static int hook = platform::registerResetHook("QFAdvDraw", [] { s = nullptr; });
  (void)hook;
  return s;
}

// The sum may exceed an int, so the bound is clamped rather than wrapped.
int drawBelow(int64_t total) {
  int bound = static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
  return QFAdvDraw::random(0, bound);
}
}  // namespace

int QFAdvDraw::random(int min, int max) {
  if (auto& s = source()) return s(min, max);
  return Tools::QFTools::random(min, max);
}

void QFAdvDraw::setRandomForTests(RandomSource s) { source() = std::move(s); }

int64_t QFAdvDraw::sum(const std::vector<int>& weights) {
  int64_t total = 0;
  for (int w : weights) total += std::max(w, 0);
  return total;
}

std::optional<size_t> QFAdvDraw::walk(const std::vector<int>& weights, int64_t r) {
  for (size_t i = 0; i < weights.size(); ++i) {
    int64_t w = std::max(weights[i], 0);
    // For weights 30, 0, 70 and r = 31, r drops to 1, passes the 0 and takes index 2. With r at
    // least 1, a zero weight is not picked.
    if (w >= r) return i;
    r -= w;
  }
  return std::nullopt;
}

std::optional<size_t> QFAdvDraw::drawCapped(const std::vector<int>& weights) {
  int64_t total = sum(weights);
  if (total <= 0) return std::nullopt;
  // With weights 100 and 50, draws of 101 to 150 become 100, so the first entry is always taken.
  int64_t r = std::min<int64_t>(int64_t{drawBelow(total)} + 1, kDrawCap);
  return walk(weights, r);
}

std::optional<size_t> QFAdvDraw::drawOrFirst(const std::vector<int>& weights) {
  if (weights.empty()) return std::nullopt;
  int64_t r = int64_t{drawBelow(sum(weights))} + 1;
  // When all weights are 0, r is 1 and the walk finds nothing, which gives index 0.
  return walk(weights, r).value_or(0);
}

}  // namespace QFSDK::Base::Ad
