/*
 * Gives two baseline costs: one draw from the random generator after a fixed seed, and one bare
 * platform frame.
 */
#include <benchmark/benchmark.h>

#include "platform/core/Frame.h"
#include "platform/core/Random.h"

static void BM_RandomValue(benchmark::State& state) {
  platform::Random::seed(1);
  for (auto _ : state) benchmark::DoNotOptimize(platform::Random::value());
}
BENCHMARK(BM_RandomValue);

static void BM_EmptyFrame(benchmark::State& state) {
  for (auto _ : state) platform::Frame::runFrame();
}
BENCHMARK(BM_EmptyFrame);
