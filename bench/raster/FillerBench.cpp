// Fill rate of each filler class, in pixels per second, on spans of 1, 8,
// 24 and 640 pixels.

#include <benchmark/benchmark.h>

#include <vector>

#include "gfx/soft/SpanFill.h"

namespace {

struct FillerClass {
  const char* name;
  uint32_t state;
};

// Each value is a set of bits: 198 is the 134 of perspectiveWrapped plus the 64 that also
// separates affineTransparent, 66, from affine, 2.
const FillerClass kClasses[] = {
    {"solid", 0},
    {"shadedSolid", 1},
    {"translucentSolid", 32},
    {"affine", 2},
    {"affineColourRow", 18},
    {"affineTranslucent", 34},
    {"affineShaded", 3},
    {"affineTransparent", 66},
    {"perspective", 6},
    {"perspectiveShaded", 7},
    {"perspectiveTranslucent", 38},
    {"perspectiveTransparentColourRow", 86},
    {"perspectiveWrapped", 134},
    {"perspectiveWrappedTransparent", 198},
};

void fillRate(benchmark::State& state, uint32_t fillState) {
  const int32_t n = int32_t(state.range(0));
  constexpr int32_t kSize = 256;
  // Two rows more than the height given in FillInputs: 258 rows of 256, or 66048 bytes.
  std::vector<uint8_t> texture(size_t(kSize * (kSize + 2)));
  for (size_t i = 0; i < texture.size(); ++i) texture[i] = uint8_t(i * 37 + (i >> 8));
  std::vector<uint8_t> table(65536);
  for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i * 13);
  soft::PolygonGradients g;
  g.depth = {-0.0004, 0.0002, 0.9};
  g.u = {65536.0 * 0.0011, 65536.0 * 0.0002, 0.0};  // u, v stay in 0..1 over 800 x 100
  g.v = {65536.0 * 0.0002, 65536.0 * 0.0012, 0.0};
  g.shade = {100.0, 50.0, 65536.0};
  g.maximumShade = float((16 << 16) - 256);
  soft::FillInputs in{texture.data(), kSize, kSize, table.data(), 77};
  const soft::Filler& filler = soft::fillerFor(fillState);
  soft::FillContext context;
  // Prepared once, outside the timed loop, so the figures are for span() alone.
  filler.prepare(context, g, in);
  constexpr int32_t kWidth = 800, kRows = 100;
  std::vector<uint8_t> frame(size_t(kWidth * kRows));
  int32_t y = 0, x = 0;
  for (auto _ : state) {
    filler.span(context, y, x, n, frame.data() + size_t(y) * kWidth);
    if (++y == kRows) y = 0;
    // Moves the start while keeping the span inside the 800-pixel row. At n = 640, x cycles
    // through 0 to 31 and the span ends by 671. At n = 24 it steps by 27 modulo 776, so x + n is
    // at most 799.
    x = n >= 640 ? (x + 1) & 31 : (x + n + 3) % (kWidth - n);
  }
  benchmark::DoNotOptimize(frame.data());
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

// The initialiser runs before main, so the benchmarks are registered when the library starts; the
// bool only gives it something to initialise.
[[maybe_unused]] const bool registered = [] {
  for (const FillerClass& c : kClasses)
    benchmark::RegisterBenchmark((std::string("Fill/") + c.name).c_str(),
                                 [s = c.state](benchmark::State& st) { fillRate(st, s); })
        ->Arg(1)
        ->Arg(8)
        ->Arg(24)
        ->Arg(640);
  return true;
}();

}  // namespace
