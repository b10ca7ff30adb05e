// The presenter's conversion of a 1024 x 768 8-bit frame to 32 bits against
// SDL's blit from an 8-bit surface with a palette.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/RatioReporter.h"
#include "platform/Presenter.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

void colours(plat::PresenterColour* out) {
  for (int i = 0; i < 256; ++i) out[i] = {uint8_t(i), uint8_t(i * 3), uint8_t(i * 5)};
}

void BM_PresenterConvert(benchmark::State& state) {
  std::vector<uint8_t> frame(kWidth * kHeight);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i * 31 + (i >> 10));
  std::vector<uint32_t> out(kWidth * kHeight);
  plat::PresenterColour c[256];
  colours(c);
  uint32_t table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = 0xFF000000u | (c[i].red << 16) | (c[i].green << 8) | c[i].blue;
  for (auto _ : state) {
    plat::convertIndexed(frame.data(), kWidth, kWidth, kHeight, table, out.data(), kWidth, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_SdlBlitSurface(benchmark::State& state) {
  plat::SdlIndexedBlit blit(kWidth, kHeight);
  if (!blit.ok()) {
    state.SkipWithError("no SDL surfaces");
    return;
  }
  plat::PresenterColour c[256];
  colours(c);
  blit.setColours(c);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) blit.pixels()[y * blit.stride() + x] = uint8_t(x * 31 + y);
  for (auto _ : state) {
    blit.blit();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

BENCHMARK(BM_PresenterConvert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlBlitSurface)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::runWithRatios(
      argc, argv,
      {{"the present's 8-to-32-bit conversion against SDL's blit", "BM_PresenterConvert",
        "BM_SdlBlitSurface"},
       // BlitBench.cpp's, each against memcpy of the same rows
       {"opaque blit against memcpy", "BM_BlitOpaque", "BM_Memcpy"},
       {"mirrored blit against memcpy", "BM_BlitOpaqueMirrored", "BM_Memcpy"},
       {"remapped blit against memcpy", "BM_BlitRemapped", "BM_Memcpy"},
       {"transparent blit against memcpy", "BM_BlitTransparent", "BM_Memcpy"},
       {"translucent blit against memcpy", "BM_BlitTranslucent", "BM_Memcpy"},
       {"stretched blit against memcpy", "BM_BlitStretched/0", "BM_Memcpy"}});
}
