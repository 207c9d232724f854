// The weighted draws of the ad levels. A draw value r walks the weights in order: the first
// entry whose weight is at least r is taken, otherwise r is lowered by that weight. Negative
// weights count as 0, and sums are taken wide so a hostile show list cannot overflow them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace QFSDK::Base::Ad {

class QFAdvDelegate;

class QFAdvDraw {
 public:
  // Entries of a template's "args" or a scheme's "tids" that take part; the rest of a longer
  // list is left out (a request may try every entry, and the draws are linear in the list).
  static constexpr size_t kMaxEntries = 64;

  // The draws of one level for one request: the entries left and the level's link. An entry
  // that fails at once, inside the draw that opened it, only asks for the next draw, which runs
  // when that draw returns; so however many entries fail in a row, the stack stays flat.
  template <class T>
  class Session {
   public:
    Session(std::weak_ptr<QFAdvDelegate> link, std::vector<T> entries, std::vector<int> entryWeights)
        : dele(std::move(link)), items(std::move(entries)), weights(std::move(entryWeights)) {}
    // Runs drawOnce now, or once the running draw has returned.
    template <class F>
    void run(F&& drawOnce) {
      if (drawing_) {
        again_ = true;
        return;
      }
      drawing_ = true;
      do {
        again_ = false;
        drawOnce();
      } while (again_);
      drawing_ = false;
    }

    std::weak_ptr<QFAdvDelegate> dele;
    std::vector<T> items;
    std::vector<int> weights;

   private:
    bool drawing_ = false;
    bool again_ = false;
  };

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
