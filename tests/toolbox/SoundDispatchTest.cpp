#include <gtest/gtest.h>

#include <vector>

#include "toolbox/base/TBError.h"
#include "toolbox/sound/TBSoundDevice.h"

namespace {

// Records what reaches it.
class FakeDevice : public TBSoundDevice {
 public:
  FakeDevice(uint32_t first, int32_t count) : TBSoundDevice(first, count) {}
  intptr_t Play(uint32_t id, int32_t, uint32_t, int32_t, int32_t, int32_t) override {
    played.push_back(id);
    return id != First();  // its own id plays nothing
  }
  void Stop(uint32_t id) override { stopped.push_back(id); }
  int32_t Suspend(int32_t flag) override {
    suspended.push_back(flag);
    return flag;
  }
  void Destroy() override { delete this; }
  std::vector<uint32_t> played, stopped;
  std::vector<int32_t> suspended;
};

class SoundDispatch : public ::testing::Test {
 protected:
  void TearDown() override { TBSoundDevice::DestroyAll(); }
};

TEST_F(SoundDispatch, IdsGoToTheDeviceOwningThem) {
  auto* effects = new FakeDevice(3000, 999);
  auto* streams = new FakeDevice(4000, 999);
  EXPECT_TRUE(TBSound::Play(3999));
  EXPECT_TRUE(TBSound::Play(4000 + 1));
  EXPECT_FALSE(TBSound::Play(4000)) << "the device's own id";
  EXPECT_EQ(effects->played, std::vector<uint32_t>{3999});
  EXPECT_EQ(streams->played, (std::vector<uint32_t>{4001, 4000}));
  TBLastError = 0;
  EXPECT_FALSE(TBSound::Play(5000));
  EXPECT_EQ(TBLastError, kTBErrorNoSoundDevice);
}

TEST_F(SoundDispatch, StopAndSuspendOfAllReachEveryDevice) {
  auto* a = new FakeDevice(1000, 999);
  auto* b = new FakeDevice(2000, 199);
  TBSound::Stop(-1);
  EXPECT_EQ(a->stopped, std::vector<uint32_t>{1000});
  EXPECT_EQ(b->stopped, std::vector<uint32_t>{2000});
  EXPECT_EQ(TBSound::Suspend(-1, 1), 0);
  EXPECT_EQ(a->suspended, std::vector<int32_t>{1});
  EXPECT_EQ(b->suspended, std::vector<int32_t>{1});
  TBSound::Stop(2150);
  EXPECT_EQ(b->stopped, (std::vector<uint32_t>{2000, 2150}));
}

TEST_F(SoundDispatch, OverlappingRangesAreRefused) {
  new FakeDevice(3000, 999);
  struct Case {
    uint32_t first;
    int32_t count;
    bool free;
  } cases[] = {{3500, 10, false},    // inside
               {2500, 600, false},   // ends inside
               {3999, 5, false},     // starts on the last id
               {2000, 3000, false},  // encloses the range whole
               {4000, 999, true},   {1000, 999, true}, {2000, 999, true}};
  for (const Case& c : cases) {
    TBLastError = 0;
    EXPECT_EQ(TBSoundDevice::RangeIsFree(c.first, c.count), c.free) << c.first << " + " << c.count;
    EXPECT_EQ(TBLastError, c.free ? 0 : kTBErrorSoundRangeOverlap);
  }
}

TEST_F(SoundDispatch, CreatorsWithoutADeviceFailQuietly) {
  const TBSoundDeviceCreators creators = TBSoundCreators;
  TBSoundCreators.cd = nullptr;
  TBLastError = 0;
  EXPECT_EQ(TBSoundDeviceCD::Create(2000, 199), 0);
  EXPECT_EQ(TBLastError, kTBErrorNoSoundDevice);
  EXPECT_EQ(TBSoundDevice::Head(), nullptr);
  new FakeDevice(3000, 999);
  EXPECT_EQ(TBSoundDeviceDirect::Create(3000, 999, "dsound", 0), 0);
  EXPECT_EQ(TBLastError, kTBErrorSoundRangeOverlap) << "the range is checked first";
  // A creator that the sound code fills is used.
  TBSoundCreators.midi = [](uint32_t first, int32_t count) {
    new FakeDevice(first, count);
    return 1;
  };
  EXPECT_EQ(TBSoundDeviceMIDI::Create(1000, 999), 1);
  EXPECT_EQ(TBSoundDevice::FindDevice(1500)->First(), 1000u);
  TBSoundCreators = creators;
}

}  // namespace
