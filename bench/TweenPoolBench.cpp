// Frame cost of many running world tweens, and of the entity pools' get/put churn.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/core/PoolManager.h"
#include "platform/core/Frame.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace tw = platform::tween;

static void BM_TweensRunning(benchmark::State& state) {
  platform::resetAllForTests();
  platform::Time::useFixedStep();
  const int count = static_cast<int>(state.range(0));
  // Full size from the start: the getters and setters keep pointers into this vector, which a
  // reallocation would leave dangling.
  std::vector<platform::Vector3> positions(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto* p = &positions[static_cast<size_t>(i)];
    // Targets and durations vary with the index so that the tweens don't all turn in the same
    // frame. For i = 7 the target is (7, 1, 0) and the duration 1 + 7 % 5 = 3 seconds.
    tw::to<platform::Vector3>([p] { return *p; }, [p](const platform::Vector3& v) { *p = v; },
                              platform::Vector3{static_cast<float>(i % 17), 1, 0}, 1.0f + static_cast<float>(i % 5))
        .setLoops(-1, tw::LoopType::Yoyo);
  }
  for (auto _ : state) platform::Frame::runFrame();
  state.SetItemsProcessed(state.iterations() * count);
  // Comes before positions goes out of scope, since the tweens hold pointers into it.
  platform::resetAllForTests();
}
BENCHMARK(BM_TweensRunning)->Arg(5000);

static void BM_SequencesRunning(benchmark::State& state) {
  platform::resetAllForTests();
  platform::Time::useFixedStep();
  const int count = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    tw::Getter<float> get = [v] { return *v; };
    tw::Setter<float> set = [v](const float& x) { *v = x; };
    // One pass lasts 0.2 + 0.5 + 0.2 = 0.9 seconds: up to 1, a pause, back to 0, then an empty
    // callback that adds the cost of a callback step.
    tw::sequence()
        .append(tw::to(get, set, 1.0f, 0.2f))
        .appendInterval(0.5f)
        .append(tw::to(get, set, 0.0f, 0.2f))
        .appendCallback([] {})
        .setLoops(-1);
  }
  for (auto _ : state) platform::Frame::runFrame();
  state.SetItemsProcessed(state.iterations() * count);
  platform::resetAllForTests();
}
BENCHMARK(BM_SequencesRunning)->Arg(5000);

namespace {
struct BenchEntity : ReuseImp {
  int objectId = -1;
  void init() override {}
  void reuse() override { objectId = 1; }
  void unuse() override { objectId = -1; }
};
}  // namespace

// A battle's bullet churn: a batch handed out, then all returned, over a few keys.
static void BM_PoolChurn(benchmark::State& state) {
  platform::resetAllForTests();
  auto& pm = PoolManager::Inst();
  pm.registerPool(PoolId::Bullet);
  const int batch = static_cast<int>(state.range(0));
  const std::string keys[] = {"b1", "b2", "b3", "b4"};
  std::vector<std::shared_ptr<BenchEntity>> out;
  // Reserved up front, and clear() keeps the capacity, so the timed loop never pays for growth of
  // this vector.
  out.reserve(static_cast<size_t>(batch));
  for (auto _ : state) {
    // The mask i & 3 cycles through the four keys, so a batch of 500 asks for 125 entities of
    // each.
    for (int i = 0; i < batch; ++i) out.push_back(pm.get<BenchEntity>(PoolId::Bullet, keys[i & 3]));
    for (auto& e : out) pm.put(e);
    out.clear();
  }
  // A get and a put each count as an item, so a batch of 500 is 1000 items per iteration.
  state.SetItemsProcessed(state.iterations() * batch * 2);
  platform::resetAllForTests();
}
BENCHMARK(BM_PoolChurn)->Arg(500);
