// The worker thread refreshing and deleting voices while the main thread
// plays, stops, releases and updates them. Run it under ThreadSanitizer with
// scripts/tsan.sh; in the ordinary builds it checks that nothing breaks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "services/sound/SfxEntity.h"
#include "services/sound/Sound.h"
#include "tests/services/sound/SfxFakes.h"

namespace {

using namespace sfxtest;

class StillEntity final : public Sfx::SoundEntity {
 public:
  Point3F soundPosition() const override { return {10, 0, 0}; }
  Point3F soundVelocity() const override { return {0, 0, 0}; }
  void addSoundReference() override { ++references; }
  void releaseSoundReference() override { --references; }
  int references = 0;
};

TEST(SfxWorkerStress, PlayStopAndReleaseAgainstTheWorker) {
  auto log = std::make_shared<DeviceLog>();
  WaveShelf shelf;
  for (uint32_t id = 1; id < kSoundTableSize; ++id)
    shelf.put(std::string(sfxSoundTableEntry(id).name) + ".wav",
              makeWave(11025, 8, 1, 0.05 * (id % 5 + 1)));
  Sfx::Group streaming;
  streaming.id = 20;
  streaming.flags = Sfx::VoiceFlag::Streaming | Sfx::VoiceFlag::Looping;
  shelf.put("long.wav", makeWave(11025, 8, 1, 5.0));
  sfxSetSoundSource(shelf.source());

  Sfx::Manager& m = sfxManager();
  m.setDeviceOpener([log] { return std::make_unique<FakeDevice>(log, false); });
  ASSERT_TRUE(sfxLoadSoundTable());
  EXPECT_TRUE(m.isWorkerRunning());
  m.addGroup(streaming);
  // The worker opens the device; a worker that never does fails the test
  // instead of hanging it.
  const uint32_t waitStart = plat::tickMs();
  while (!m.hasDevice() && plat::tickMs() - waitStart < 10000) std::this_thread::yield();
  ASSERT_TRUE(m.hasDevice()) << "the worker opened no device within 10 s";

  // The worker wakes every 500 ms; a helper thread forces passes in between
  // so the two really meet.
  std::atomic<bool> done{false};
  std::thread pusher([&] {
    while (!done) {
      m.workerPass();
      std::this_thread::yield();
    }
  });

  StillEntity entity;
  std::vector<uint32_t> kept;
  for (int i = 0; i < 3000; ++i) {
    uint32_t id = 1 + i % 36;
    uint32_t h = sfxPlayAt(id, Point3F{static_cast<float>(i % 300), 0, 0});
    if (i % 3 == 0) sfxStop(h);
    if (i % 50 == 0) {
      uint32_t k = sfxPlay(id);
      sfxAttachToEntity(k, &entity);
      sfxSetOneShot(k, false);
      sfxRestart(k);
      kept.push_back(k);
    }
    if (i % 70 == 0) {
      uint32_t s = m.play("long.wav", 1.0f, m.findGroup(20),
                          TMat3F(EulerF(0, 0, 0), Point3F{0, 0, 0}), Point3F{0, 0, 0});
      if (i % 140 == 0) sfxRelease(&s);
    }
    if (i % 7 == 0 && !kept.empty()) {
      sfxSetVolume(kept.back(), 0.3f);
      sfxSetFrequencyScale(kept.back(), 1.2f);
    }
    if (i % 90 == 0 && !kept.empty()) {
      sfxRelease(&kept.front());
      kept.erase(kept.begin());
    }
    if (i % 10 == 0) {
      sfxSetListener(Point3F{static_cast<float>(i % 17), 0, 0}, EulerF(0, 0, 0), Point3F{0, 0, 0});
      m.update();
    }
  }
  sfxForgetEntity(&entity);
  done = true;
  pusher.join();
  sfxShutdown();
  EXPECT_FALSE(m.isWorkerRunning());
  EXPECT_EQ(m.voiceCount(), 0u);
  m.setDeviceOpener({});
  sfxSetSoundSource({});
}

}  // namespace
