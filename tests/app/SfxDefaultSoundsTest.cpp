// The default sound effects that the build synthesises into simsound.vol:
// every sound of the built-in table is there and plays.

#include <gtest/gtest.h>

#include <string>

#include "app/Sound.h"
#include "app/SfxVolumeSource.h"
#include "tests/app/SfxFakes.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(SfxDefaultSounds, EveryTableSoundIsAPlayableWaveInTheVolume) {
  Sfx::SoundBytesSource source = Sfx::soundVolumeSource(testsupport::gameFolder() + "/data/simsound.vol");
  for (uint32_t id = 1; id < kSoundTableSize; ++id) {
    std::string name = std::string(sfxSoundTableEntry(id).name) + ".wav";
    Sfx::SoundBytes bytes = source(name);
    ASSERT_GT(bytes.size, 0u) << name;
    Sfx::Wave wave;
    EXPECT_EQ(Sfx::parseWave(bytes.data, bytes.size, wave), Sfx::WaveStatus::Ok) << name;
    EXPECT_EQ(wave.format.rate, 11025u) << name;
  }
  EXPECT_EQ(source("nosuch.wav").size, 0u);
  EXPECT_EQ(Sfx::soundVolumeSource("no/such.vol")("GIRL.wav").size, 0u);
}

TEST(SfxDefaultSounds, TheEngineLoopPlaysFromTheVolume) {
  auto log = std::make_shared<sfxtest::DeviceLog>();
  sfxSetSoundSource(Sfx::soundVolumeSource(testsupport::gameFolder() + "/data/simsound.vol"));
  Sfx::Manager& m = sfxManager();
  ASSERT_TRUE(m.attachDevice(std::make_unique<sfxtest::FakeDevice>(log, false), false));
  m.restorePrimary();
  sfxRegisterBuiltInGroups();
  uint32_t engine = sfxPlay(26);
  ASSERT_NE(engine, 0u);
  sfxSetOneShot(engine, false);
  EXPECT_EQ(sfxRestart(engine), engine);
  EXPECT_TRUE(sfxIsPlaying(engine));
  m.shutdown();
  sfxSetSoundSource({});
}

}  // namespace
