// The sound device on OpenAL Soft's null backend (ALSOFT_DRIVERS=null): it
// mixes in real time without sound hardware.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/Clock.h"

namespace {

const plat::AudioFormat kMono16{11025, 16, 1};

bool waitFor(const std::function<bool()>& condition, uint32_t ms) {
  for (uint32_t waited = 0; waited < ms; waited += 10) {
    if (condition()) return true;
    plat::sleepMs(10);
  }
  return condition();
}

TEST(Audio, LevelsInHundredthsOfADecibel) {
  EXPECT_FLOAT_EQ(plat::gainFromHundredthsDb(0), 1.0f);
  EXPECT_FLOAT_EQ(plat::gainFromHundredthsDb(-10000), 0.0f);
  EXPECT_FLOAT_EQ(plat::gainFromHundredthsDb(-20000), 0.0f);
  EXPECT_NEAR(plat::gainFromHundredthsDb(-2000), 0.1f, 1e-5f);  // -20 dB
  EXPECT_NEAR(plat::gainFromHundredthsDb(-600), 0.501f, 1e-3f);
}

TEST(Audio, AStaticBufferPlaysOnceFromItsStart) {
  auto device = plat::openAudioDevice();
  ASSERT_NE(device, nullptr) << plat::audioError();
  // 0.2 s of a square wave.
  std::vector<uint8_t> bytes(4410);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (i / 50) % 2 ? 0x40 : 0xC0;
  auto buffer = device->createBuffer({kMono16, static_cast<uint32_t>(bytes.size()), false, false});
  ASSERT_NE(buffer, nullptr);
  EXPECT_FALSE(buffer->is3D());
  ASSERT_TRUE(buffer->write(0, bytes.data(), static_cast<uint32_t>(bytes.size())));
  EXPECT_TRUE(buffer->setVolume(-1000));
  EXPECT_TRUE(buffer->setPan(5000));
  EXPECT_TRUE(buffer->setFrequency(22050));  // twice as fast: 0.1 s
  ASSERT_TRUE(buffer->play(false));
  EXPECT_TRUE(buffer->isPlaying());
  EXPECT_TRUE(waitFor([&] { return !buffer->isPlaying(); }, 3000));
}

TEST(Audio, AStoppedBufferKeepsItsPlaceUntilMovedToTheStart) {
  auto device = plat::openAudioDevice();
  ASSERT_NE(device, nullptr) << plat::audioError();
  std::vector<uint8_t> bytes(44100, 0);
  auto buffer = device->createBuffer({kMono16, static_cast<uint32_t>(bytes.size()), false, false});
  ASSERT_NE(buffer, nullptr);
  buffer->write(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(buffer->play(true));
  uint32_t position = 0;
  ASSERT_TRUE(waitFor([&] { return buffer->playPosition(&position) && position > 0; }, 3000));
  buffer->stop();
  EXPECT_FALSE(buffer->isPlaying());
  uint32_t after = 0;
  buffer->playPosition(&after);
  EXPECT_GT(after, 0u);
  buffer->setPlayPosition(0);
  buffer->playPosition(&after);
  EXPECT_EQ(after, 0u);
}

TEST(Audio, ARingPlaysOnWhileItIsRewritten) {
  auto device = plat::openAudioDevice();
  ASSERT_NE(device, nullptr) << plat::audioError();
  const uint32_t size = 8820;  // 0.4 s
  auto ring = device->createBuffer({kMono16, size, true, true});
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->is3D());  // a ring is never placed by the device
  std::vector<uint8_t> bytes(size, 0);
  ring->write(0, bytes.data(), size);
  ASSERT_TRUE(ring->play(true));
  // Keep writing behind the play cursor for a second: the ring must keep
  // moving and wrap.
  uint32_t write = 0, last = 0;
  bool wrapped = false;
  uint32_t start = plat::tickMs();
  while (plat::tickMs() - start < 1000) {
    uint32_t p = 0;
    ASSERT_TRUE(ring->playPosition(&p));
    ASSERT_LT(p, size);
    if (p < last) wrapped = true;
    last = p;
    uint32_t n = write <= p ? p - write : size + p - write;
    if (n) ring->write(write, bytes.data(), n);
    write = (write + n) % size;
    plat::sleepMs(20);
  }
  EXPECT_TRUE(wrapped);
  EXPECT_TRUE(ring->isPlaying());
  ring->stop();
  EXPECT_FALSE(ring->isPlaying());
}

TEST(Audio, DuplicatesShareStaticBytesOnlyAndMonoBuffersArePlacedIn3D) {
  auto device = plat::openAudioDevice();
  ASSERT_NE(device, nullptr) << plat::audioError();
  EXPECT_TRUE(device->has3D());
  auto mono = device->createBuffer({kMono16, 2000, false, true});
  ASSERT_NE(mono, nullptr);
  EXPECT_TRUE(mono->is3D());
  EXPECT_TRUE(mono->set3D({10, 0, 5}, {0, 0, 0}, 100, 1000));
  auto copy = device->duplicateBuffer(*mono);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->is3D());
  EXPECT_EQ(copy->size(), 2000u);
  auto stereo = device->createBuffer({{11025, 16, 2}, 2000, false, true});
  ASSERT_NE(stereo, nullptr);
  EXPECT_FALSE(stereo->is3D());  // only mono sounds can be placed
  auto ring = device->createBuffer({kMono16, 8820, true, false});
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(device->duplicateBuffer(*ring), nullptr);
}

TEST(Audio, BuffersOfNoUsableFormatAreRefused) {
  auto device = plat::openAudioDevice();
  ASSERT_NE(device, nullptr) << plat::audioError();
  EXPECT_EQ(device->createBuffer({{11025, 12, 1}, 100, false, false}), nullptr);
  EXPECT_EQ(device->createBuffer({{0, 16, 1}, 100, false, false}), nullptr);
  EXPECT_EQ(device->createBuffer({kMono16, 0, false, false}), nullptr);
  EXPECT_EQ(device->createBuffer({kMono16, 101, false, false}), nullptr);  // half a sample
}

TEST(Audio, ReverbWhereTheDeviceHasEffects) {
  auto device = plat::openAudioDevice();
  ASSERT_NE(device, nullptr) << plat::audioError();
  bool set = device->setReverb({15, 0.111f, 3.145f, 0.472f});
  EXPECT_EQ(device->hasReverb(), set);
  device->setListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  device->setMasterVolume(-2500);
  device->commit();
}

}  // namespace

// The flight's effects, the shell's sounds and a video's track each have a
// device of their own: one closing, or acting from another thread, must
// leave the others sounding.
TEST(Audio, EachDeviceSoundsWhateverAnotherDoes) {
  auto first = plat::openAudioDevice();
  auto second = plat::openAudioDevice();
  ASSERT_NE(first, nullptr) << plat::audioError();
  ASSERT_NE(second, nullptr) << plat::audioError();
  std::vector<uint8_t> bytes(22050, 0);  // a second
  auto make = [&](plat::AudioDevice& device) {
    auto buffer = device.createBuffer({kMono16, static_cast<uint32_t>(bytes.size()), false, false});
    if (buffer) buffer->write(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return buffer;
  };
  auto early = make(*second);
  ASSERT_NE(early, nullptr);
  auto other = make(*first);
  ASSERT_NE(other, nullptr);
  // Another thread plays on the first device in the meantime.
  std::thread([&] { EXPECT_TRUE(other->play(true)); }).join();
  EXPECT_TRUE(other->isPlaying());
  other.reset();
  first.reset();  // closing it once left no context current at all
  ASSERT_TRUE(early->play(false));
  EXPECT_TRUE(early->isPlaying());
  uint32_t position = 0;
  EXPECT_TRUE(waitFor([&] { return early->playPosition(&position) && position > 0; }, 3000));
  auto late = make(*second);
  ASSERT_NE(late, nullptr);
  ASSERT_TRUE(late->play(false));
  EXPECT_TRUE(late->isPlaying());
}
