// Wave files are checked before a voice plays them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "services/sound/SfxWave.h"
#include "tests/services/sound/SfxFakes.h"

namespace {

using Sfx::WaveStatus;

void putU32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putU16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

std::string chunk(const std::string& id, const std::string& body) {
  std::string c = id;
  c.resize(8);
  putU32(c, 4, static_cast<uint32_t>(body.size()));
  c += body;
  if (body.size() & 1) c += '\0';
  return c;
}

std::string riff(const std::string& chunks) {
  std::string r = "RIFF----WAVE" + chunks;
  putU32(r, 4, static_cast<uint32_t>(r.size() - 8));
  return r;
}

std::string fmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::string b(16, '\0');
  uint16_t block = static_cast<uint16_t>(channels * bits / 8);
  putU16(b, 0, tag);
  putU16(b, 2, channels);
  putU32(b, 4, rate);
  putU32(b, 8, rate * block);
  putU16(b, 12, block);
  putU16(b, 14, bits);
  return b;
}

const std::string kFmt8 = chunk("fmt ", fmtBody(1, 1, 11025, 8));
const std::string kFmt16s = chunk("fmt ", fmtBody(1, 2, 22050, 16));

struct WaveCase {
  const char* name;
  std::function<std::string()> make;
  WaveStatus expected;
  uint32_t sampleBytes;
};

class WaveFiles : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveFiles, AreCheckedBeforeUse) {
  const WaveCase& c = GetParam();
  std::string bytes = c.make();
  Sfx::Wave wave;
  Sfx::WaveStatus status =
      Sfx::parseWave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wave);
  EXPECT_EQ(status, c.expected) << Sfx::waveStatusText(status);
  EXPECT_EQ(wave.sampleBytes, c.sampleBytes);
  if (status == WaveStatus::Ok) {
    EXPECT_GE(wave.samples, reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_LE(wave.samples + wave.sampleBytes,
              reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sfx, WaveFiles,
    ::testing::Values(
        WaveCase{"Mono8", [] { return riff(kFmt8 + chunk("data", std::string(100, 'x'))); },
                 WaveStatus::Ok, 100},
        WaveCase{"Stereo16", [] { return riff(kFmt16s + chunk("data", std::string(64, 'x'))); },
                 WaveStatus::Ok, 64},
        WaveCase{
            "OddChunkPaddedAndSkipped",
            [] { return riff(chunk("LIST", "abc") + kFmt8 + chunk("data", std::string(9, 'x'))); },
            WaveStatus::Ok, 9},
        WaveCase{"PartialBlockCutOff",
                 [] { return riff(kFmt16s + chunk("data", std::string(10, 'x'))); }, WaveStatus::Ok,
                 8},
        WaveCase{"NotRiff", [] { return std::string("RIFX----WAVEfmt "); }, WaveStatus::NotRiff, 0},
        WaveCase{"TooShort", [] { return std::string("RIFF"); }, WaveStatus::NotRiff, 0},
        WaveCase{"RiffSizePastFile",
                 [] {
                   std::string w = riff(kFmt8 + chunk("data", std::string(10, 'x')));
                   putU32(w, 4, 100000);
                   return w;
                 },
                 WaveStatus::ChunkPastEnd, 0},
        WaveCase{"DataSizePastFile",
                 [] {
                   std::string w = riff(kFmt8 + chunk("data", std::string(10, 'x')));
                   putU32(w, 12 + kFmt8.size() + 4, 0x7FFFFFF0u);
                   return w;
                 },
                 WaveStatus::ChunkPastEnd, 0},
        WaveCase{"FormatOf14Bytes",
                 [] {
                   return riff(chunk("fmt ", fmtBody(1, 1, 11025, 8).substr(0, 14)) +
                               chunk("data", "xx"));
                 },
                 WaveStatus::BadFormat, 0},
        WaveCase{"DataBeforeFormat",
                 [] { return riff(chunk("data", std::string(10, 'x')) + kFmt8); },
                 WaveStatus::NoFormat, 0},
        WaveCase{"EmptyData", [] { return riff(kFmt8 + chunk("data", "")); }, WaveStatus::EmptyData,
                 0},
        WaveCase{"NoData", [] { return riff(kFmt8 + chunk("LIST", "abcd")); }, WaveStatus::NoData,
                 0},
        WaveCase{"NotPcm",
                 [] { return riff(chunk("fmt ", fmtBody(3, 1, 11025, 16)) + chunk("data", "xx")); },
                 WaveStatus::BadFormat, 0},
        WaveCase{"ThreeChannels",
                 [] { return riff(chunk("fmt ", fmtBody(1, 3, 11025, 8)) + chunk("data", "xxx")); },
                 WaveStatus::BadFormat, 0},
        WaveCase{"TwelveBits",
                 [] { return riff(chunk("fmt ", fmtBody(1, 1, 11025, 12)) + chunk("data", "xx")); },
                 WaveStatus::BadFormat, 0},
        WaveCase{"ZeroRate",
                 [] { return riff(chunk("fmt ", fmtBody(1, 1, 0, 8)) + chunk("data", "xx")); },
                 WaveStatus::BadFormat, 0},
        WaveCase{"BlockAlignDisagrees",
                 [] {
                   std::string body = fmtBody(1, 1, 11025, 16);
                   putU16(body, 12, 1);
                   return riff(chunk("fmt ", body) + chunk("data", "xx"));
                 },
                 WaveStatus::BadFormat, 0},
        WaveCase{"BuiltByTheTestHelper", [] { return sfxtest::makeWave(11025, 16, 1, 0.3); },
                 WaveStatus::Ok, 6614}),
    [](const ::testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.name); });

}  // namespace
