// A full 800 x 600 redraw through the blit loops against memcpy of the same
// destination bytes: 8 -> 16 through the remap table, 16 -> 16 plain and
// transparent, and 16 -> 16 scaled up from 400 x 300.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "toolbox/draw/TBBuffer.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

struct Source {
  std::vector<uint8_t> pixels;
  std::vector<uint16_t> remap;
  TBBitmapFrame frame;
  Source(int width, int height, int bytes) {
    std::mt19937 random(9);
    pixels.resize(size_t(TBStrideOf(width, bytes)) * height);
    for (auto& p : pixels) p = uint8_t(random() % 4 == 0 ? 0 : random());
    remap.resize(256);
    for (auto& w : remap) w = uint16_t(random() & 0x7FFF);
    frame = {int16_t(width), int16_t(height),
             int16_t(bytes), int16_t(TBStrideOf(width, bytes)),
             pixels.data(),  bytes == 1 ? remap.data() : nullptr};
  }
};

void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 2);
}

void Memcpy(benchmark::State& state) {
  std::vector<uint8_t> from(size_t(kWidth) * kHeight * 2, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  setBytes(state);
}

void Draw(benchmark::State& state, int bytes, uint32_t flags, bool scaled) {
  Source source(scaled ? kWidth / 2 : kWidth, scaled ? kHeight / 2 : kHeight, bytes);
  TBBuffer buffer(kWidth, kHeight, 16, true);
  buffer.ClearFlags(kTBMaxBufferFlags);
  buffer.SetFlags(flags);
  for (auto _ : state) {
    if (scaled)
      buffer.DrawScaled(&source.frame, 0, 0, kWidth, kHeight, 0);
    else
      buffer.Draw(&source.frame, 0, 0, 0);
    benchmark::DoNotOptimize(buffer.pixels());
    benchmark::ClobberMemory();
  }
  setBytes(state);
}

void Remap8To16(benchmark::State& state) { Draw(state, 1, 0, false); }
void Plain16To16(benchmark::State& state) { Draw(state, 2, 0, false); }
void Transparent16To16(benchmark::State& state) { Draw(state, 2, kTBTransparent, false); }
void Scaled16To16(benchmark::State& state) { Draw(state, 2, 0, true); }

BENCHMARK(Memcpy);
BENCHMARK(Remap8To16);
BENCHMARK(Plain16To16);
BENCHMARK(Transparent16To16);
BENCHMARK(Scaled16To16);

}  // namespace

BENCHMARK_RATIO("8-to-16-bit remap against memcpy", "Remap8To16", "Memcpy");
BENCHMARK_RATIO("16-bit blit against memcpy", "Plain16To16", "Memcpy");
BENCHMARK_RATIO("transparent 16-bit blit against memcpy", "Transparent16To16", "Memcpy");
BENCHMARK_RATIO("scaled 16-bit blit against memcpy", "Scaled16To16", "Memcpy");
