// A video's sound track decoded whole into 16-bit PCM: the samples of a tiny
// AVI of our own come back as they went in, beside the pictures, and the
// decoders' sample layouts are turned into interleaved 16-bit samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/VideoPlayer.h"
#include "platform/VideoSound.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TinyAvi.h"

namespace {

using namespace plat;

std::string pcm16(const std::vector<int16_t>& samples) {
  std::string bytes(samples.size() * 2, '\0');
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

std::vector<int16_t> samplesOf(const VideoSound& sound) {
  std::vector<int16_t> samples(sound.bytes.size() / 2);
  std::memcpy(samples.data(), sound.bytes.data(), samples.size() * 2);
  return samples;
}

TEST(VideoSound, StereoTrackComesBackWholeBesideThePictures) {
  testsupport::TempFolder folder;
  std::vector<int16_t> wave;
  for (int i = 0; i < 1601; ++i) {  // not a whole number of frames' shares
    wave.push_back(static_cast<int16_t>(i * 37 - 30000));
    wave.push_back(static_cast<int16_t>(-i * 11));
  }
  testsupport::TinyAviSound track{16000, 2, 16, pcm16(wave)};
  ASSERT_TRUE(testsupport::writeTinyAvi(folder.file("talk.avi"), 8, 6, 5, 10, &track));

  VideoSound sound;
  ASSERT_TRUE(decodeVideoSound(folder.file("talk.avi"), &sound));
  EXPECT_EQ(sound.format.rate, 16000u);
  EXPECT_EQ(sound.format.channels, 2);
  EXPECT_EQ(sound.format.bits, 16);
  EXPECT_EQ(samplesOf(sound), wave);

  // The pictures are unchanged by the track between them.
  VideoDecoder decoder;
  ASSERT_TRUE(decoder.open(folder.file("talk.avi")));
  std::vector<uint32_t> pixels;
  for (int f = 0; f < 5; ++f) {
    ASSERT_TRUE(decoder.nextFrame(pixels, nullptr)) << "frame " << f;
    EXPECT_EQ(pixels[0] & 0xFFFFFF, testsupport::tinyAviColourOf(f)) << "frame " << f;
  }
  EXPECT_FALSE(decoder.nextFrame(pixels, nullptr));
}

TEST(VideoSound, EightBitMonoIsWidenedAndALongTrackIsCut) {
  testsupport::TempFolder folder;
  std::string bytes;
  for (int i = 0; i < 3 * 8000; ++i) bytes += static_cast<char>(i % 2 ? 0xFF : 0x00);
  testsupport::TinyAviSound track{8000, 1, 8, bytes};
  ASSERT_TRUE(testsupport::writeTinyAvi(folder.file("buzz.avi"), 8, 6, 30, 10, &track));

  VideoSound sound;
  ASSERT_TRUE(decodeVideoSound(folder.file("buzz.avi"), &sound, 2));
  EXPECT_EQ(sound.format.channels, 1);
  EXPECT_EQ(sound.format.bits, 16);
  std::vector<int16_t> samples = samplesOf(sound);
  ASSERT_EQ(samples.size(), 2u * 8000);  // two of its three seconds
  EXPECT_EQ(samples[0], -32768);
  EXPECT_EQ(samples[1], 127 * 256);
}

TEST(VideoSound, SilentMissingAndBrokenFilesGiveNoSound) {
  testsupport::TempFolder folder;
  ASSERT_TRUE(testsupport::writeTinyAvi(folder.file("silent.avi"), 8, 6, 5, 10));
  folder.write("noise.avi", std::string(4000, '\x5A'));
  testsupport::TinyAviSound track{8000, 1, 16, std::string(800, '\x10')};
  folder.write("cut.avi", testsupport::tinyAviBytes(8, 6, 5, 10, &track).substr(0, 300));
  for (const char* name : {"silent.avi", "noise.avi", "cut.avi", "missing.avi"}) {
    VideoSound sound;
    sound.bytes.assign(4, 1);
    EXPECT_FALSE(decodeVideoSound(folder.file(name), &sound)) << name;
    EXPECT_TRUE(sound.bytes.empty()) << name;
  }
  EXPECT_TRUE(probeVideo(folder.file("silent.avi")));
}

struct LayoutCase {
  const char* name;
  SampleKind kind;
  bool planar;
  std::vector<uint8_t> left, right;  // planar: one plane each; packed: all in `left`
  int channels, outChannels;
  std::vector<int16_t> expected;
};

template <typename T>
std::vector<uint8_t> raw(std::initializer_list<T> values) {
  std::vector<uint8_t> bytes(values.size() * sizeof(T));
  std::memcpy(bytes.data(), values.begin(), bytes.size());
  return bytes;
}

class VideoSoundLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(VideoSoundLayout, InterleavedSixteenBit) {
  const LayoutCase& c = GetParam();
  const uint8_t* planes[2] = {c.left.data(), c.right.data()};
  std::vector<int16_t> out = {7};  // appended to, not replaced
  int samples = static_cast<int>(c.expected.size()) / std::min(c.channels, c.outChannels);
  appendPcm16(c.kind, c.planar, planes, c.channels, samples, c.outChannels, out);
  std::vector<int16_t> expected = {7};
  expected.insert(expected.end(), c.expected.begin(), c.expected.end());
  EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, VideoSoundLayout,
                         ::testing::Values(LayoutCase{"PlanarFloatClampedAndInterleaved",
                                                      SampleKind::F32,
                                                      true,
                                                      raw<float>({0.5f, -2.0f}),
                                                      raw<float>({1.5f, -0.25f}),
                                                      2,
                                                      2,
                                                      {16384, 32767, -32767, -8192}},
                                           LayoutCase{"PlanarDouble",
                                                      SampleKind::F64,
                                                      true,
                                                      raw<double>({1.0}),
                                                      raw<double>({-1.0}),
                                                      2,
                                                      2,
                                                      {32767, -32767}},
                                           LayoutCase{"PackedThirtyTwoBitKeepsTheHighHalf",
                                                      SampleKind::S32,
                                                      false,
                                                      raw<int32_t>({0x12345678, -65536}),
                                                      {},
                                                      2,
                                                      2,
                                                      {0x1234, -1}},
                                           LayoutCase{"ThreeChannelsGiveTheFirstTwo",
                                                      SampleKind::S16,
                                                      false,
                                                      raw<int16_t>({1, 2, 3, 4, 5, 6}),
                                                      {},
                                                      3,
                                                      2,
                                                      {1, 2, 4, 5}},
                                           LayoutCase{"PlanarEightBitMono",
                                                      SampleKind::U8,
                                                      true,
                                                      {0, 128, 255},
                                                      {},
                                                      1,
                                                      2,
                                                      {-32768, 0, 32512}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
