// A stream's refill of one second of 22,050 Hz 16-bit mono: decoded from
// "TBW1" codes against copying the same PCM bytes, which is what a plain
// stream's refill costs once the file has been read.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "toolbox/sound/TBImaAdpcm.h"

namespace {

constexpr uint32_t kSamples = 22050;

struct Signal {
  std::vector<int16_t> pcm;
  std::vector<uint8_t> codes;
  Signal() : pcm(kSamples), codes((kSamples + 1) / 2) {
    for (uint32_t i = 0; i < kSamples; ++i)
      pcm[i] = int16_t(std::lround(12000 * std::sin(i * 0.05) + 3000 * std::sin(i * 0.31)));
    TBAdpcmState encoder;
    TBImaAdpcmEncode(&encoder, pcm.data(), kSamples, codes.data());
  }
};

const Signal& signal() {
  static const Signal shared;
  return shared;
}

void CopyPcm(benchmark::State& state) {
  std::vector<uint8_t> out(kSamples * 2);
  for (auto _ : state) {
    std::memcpy(out.data(), signal().pcm.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSamples * 2);
}

void DecodeAdpcm(benchmark::State& state) {
  std::vector<uint8_t> out(kSamples * 2);
  for (auto _ : state) {
    TBAdpcmState decoder;
    decoder.source = signal().codes.data();
    decoder.compressedBytes = uint32_t(signal().codes.size());
    decoder.destination = out.data();
    TBImaAdpcmDecode(&decoder, kSamples * 2);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSamples * 2);
}

BENCHMARK(CopyPcm);
BENCHMARK(DecodeAdpcm);

}  // namespace

BENCHMARK_RATIO("ADPCM decoding against copying PCM", "DecodeAdpcm", "CopyPcm");
