/*
 * Measures the event bus and the per-frame container walk with next to no work in the callbacks,
 * so the time is mostly the framework's own. The two bus benchmarks register lambdas that count
 * hits, then either dispatch at once or queue messages and drain them with Update. The container
 * benchmark fills a ForeachContainer once and times only DoForeach.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/core/ForeachContainer.h"
#include "framework/core/QFEventDispatcher.h"
#include "platform/core/Frame.h"

namespace {
struct BenchListener : IEventListener {
  bool isListenerValid() override { return true; }
};
struct BenchItem : IAutoRemove {
  bool autoRemove() const override { return flag; }
  void setAutoRemove(bool v) override { flag = v; }
  bool flag = false;
  int hp = 100;
};
}  // namespace

// One immediate message to N registrations.
static void BM_BusDeliverImm(benchmark::State& state) {
  platform::resetAllForTests();
  // Sized once and never grown, so the listener addresses handed to RegisterEvent stay valid.
  std::vector<BenchListener> listeners(static_cast<size_t>(state.range(0)));
  int hits = 0;
  for (auto& l : listeners) QFEventDispatcher::RegisterEvent("BENCH", &l, [&](const std::any&) { ++hits; });
  for (auto _ : state) QFEventDispatcher::DispatchEventImm("BENCH", 1);
  benchmark::DoNotOptimize(hits);
  // Runs while hits and the listeners still exist, because the registered callbacks refer to them.
  platform::resetAllForTests();
}
BENCHMARK(BM_BusDeliverImm)->Arg(1)->Arg(16)->Arg(128);

// 64 queued messages drained per frame, one registration.
static void BM_BusQueueAndDrain(benchmark::State& state) {
  platform::resetAllForTests();
  BenchListener l;
  int hits = 0;
  QFEventDispatcher::RegisterEvent("BENCH", &l, [&](const std::any&) { ++hits; });
  for (auto _ : state) {
    for (int i = 0; i < 64; ++i) QFEventDispatcher::DispatchEvent("BENCH", i);
    QFEventDispatcher::Update();
  }
  benchmark::DoNotOptimize(hits);
  platform::resetAllForTests();
}
BENCHMARK(BM_BusQueueAndDrain);

// The per-frame walk over N live items with none flagged.
static void BM_ForeachContainerWalk(benchmark::State& state) {
  // The items live here and the container gets raw pointers; growth of this vector moves the
  // unique_ptrs, not the items.
  std::vector<std::unique_ptr<BenchItem>> owned;
  ForeachContainer<BenchItem*> box([](BenchItem*& i) { --i->hp; }, nullptr);
  for (int64_t i = 0; i < state.range(0); ++i) {
    owned.push_back(std::make_unique<BenchItem>());
    box.Add(owned.back().get());
  }
  for (auto _ : state) box.DoForeach();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ForeachContainerWalk)->Arg(100)->Arg(1000);
