// The engine's block pools against the C heap on the patterns the program
// uses: one block taken and given back at once (input events, list items),
// and a batch taken and then given back (a frame's display objects).

#include "Core/code/BlockPool1K.h"
#include "Core/code/FixedBlockPool.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>
#include "bench/support/RatioReporter.h"

namespace {

void BM_FixedBlockPool_AllocFree(benchmark::State& state) {
  FixedBlockPool pool(100, 50, static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    void* p = pool.alloc();
    benchmark::DoNotOptimize(p);
    pool.free(p);
  }
}

void BM_Malloc_AllocFree(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    void* p = std::malloc(size);
    benchmark::DoNotOptimize(p);
    std::free(p);
  }
}

void BM_FixedBlockPool_Batch(benchmark::State& state) {
  const size_t batch = static_cast<size_t>(state.range(1));
  FixedBlockPool pool(100, 50, static_cast<size_t>(state.range(0)));
  std::vector<void*> blocks(batch);
  for (auto _ : state) {
    for (void*& p : blocks) p = pool.alloc();
    benchmark::DoNotOptimize(blocks.data());
    for (void* p : blocks) pool.free(p);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * batch));
}

void BM_Malloc_Batch(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const size_t batch = static_cast<size_t>(state.range(1));
  std::vector<void*> blocks(batch);
  for (auto _ : state) {
    for (void*& p : blocks) p = std::malloc(size);
    benchmark::DoNotOptimize(blocks.data());
    for (void* p : blocks) std::free(p);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * batch));
}

void BM_BlockPool1K_TakeGive(benchmark::State& state) {
  for (auto _ : state) {
    BlockPool1K::Block* block = BlockPool1K::take();
    benchmark::DoNotOptimize(block);
    BlockPool1K::give(block);
  }
  BlockPool1K::freeAll();
}

void BM_Malloc_1K(benchmark::State& state) {
  for (auto _ : state) {
    void* p = std::malloc(BlockPool1K::kNewBlockSize);
    benchmark::DoNotOptimize(p);
    std::free(p);
  }
}

}  // namespace

BENCHMARK(BM_FixedBlockPool_AllocFree)->Arg(24)->Arg(64);
BENCHMARK(BM_Malloc_AllocFree)->Arg(24)->Arg(64);
BENCHMARK(BM_FixedBlockPool_Batch)->Args({24, 1000})->Args({64, 1000})->Args({64, 20000});
BENCHMARK(BM_Malloc_Batch)->Args({24, 1000})->Args({64, 1000})->Args({64, 20000});
BENCHMARK(BM_BlockPool1K_TakeGive);
BENCHMARK(BM_Malloc_1K);

BENCHMARK_RATIO("fixed-block pool against malloc, 24 bytes", "BM_FixedBlockPool_AllocFree/24",
                "BM_Malloc_AllocFree/24");
BENCHMARK_RATIO("fixed-block pool against malloc, 64 bytes", "BM_FixedBlockPool_AllocFree/64",
                "BM_Malloc_AllocFree/64");
BENCHMARK_RATIO("fixed-block pool against malloc, 1000 of 24 bytes",
                "BM_FixedBlockPool_Batch/24/1000", "BM_Malloc_Batch/24/1000");
BENCHMARK_RATIO("fixed-block pool against malloc, 1000 of 64 bytes",
                "BM_FixedBlockPool_Batch/64/1000", "BM_Malloc_Batch/64/1000");
BENCHMARK_RATIO("fixed-block pool against malloc, 20000 of 64 bytes",
                "BM_FixedBlockPool_Batch/64/20000", "BM_Malloc_Batch/64/20000");
BENCHMARK_RATIO("1 KB block pool against malloc", "BM_BlockPool1K_TakeGive", "BM_Malloc_1K");
