// The weighted draws of the ad levels. A draw value r walks the weights in order: the first
// entry whose weight is at least r is taken, otherwise r is lowered by that weight. Negative
// weights count as 0, and sums are taken wide so a hostile show list cannot overflow them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace QFSDK::Base::Ad {

class QFAdvDraw {
 public:
  // The engine's uniform whole number in [min, max) (min when max <= min).
  using RandomSource = std::function<int(int min, int max)>;

  static int random(int min, int max);
  // Tests script the draws; an empty source restores the engine's generator.
  static void setRandomForTests(RandomSource source);

  static int64_t sum(const std::vector<int>& weights);
  // The index the walk takes for draw value r, or none when it ends without a pick.
  static std::optional<size_t> walk(const std::vector<int>& weights, int64_t r);
  // Template and ad-object draws: r = min(random(0, sum) + 1, 100). None when the weights sum to
  // 0 or less: nothing can be taken.
  static std::optional<size_t> drawCapped(const std::vector<int>& weights);
  // drawCapped over aligned lists, removing the taken entry from both; none leaves them as they are.
  template <class T>
  static std::optional<T> takeCapped(std::vector<T>& items, std::vector<int>& weights) {
    std::optional<size_t> at = drawCapped(weights);
    if (!at) return std::nullopt;
    T taken = std::move(items[*at]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(*at));
    weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(*at));
    return taken;
  }
  // Scheme pick: r = random(0, sum) + 1, uncapped; the first entry when the walk takes none;
  // none only for an empty list.
  static std::optional<size_t> drawOrFirst(const std::vector<int>& weights);
};

}  // namespace QFSDK::Base::Ad
