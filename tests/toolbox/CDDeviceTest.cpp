#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "tests/support/TempFolder.h"
#include "tests/toolbox/FakeAudioDevice.h"
#include "toolbox/base/TBError.h"
#include "toolbox/settings/TBIni.h"
#include "toolbox/sound/TBSoundDevice.h"
#include "toolbox/sound/TBSoundDevices.h"
#include "toolbox/sound/TBWave.h"

namespace {

std::string trackWave(uint8_t fill) {
  const std::vector<uint8_t> pcm(400, fill);
  const std::vector<uint8_t> wave = TBBuildWave(2, 11025, 8, pcm.data(), 400);
  return std::string(wave.begin(), wave.end());
}

// One test, since the disc's folder is a key of the shared settings file.
TEST(CDDevice, TracksNamesVolumeAndPriorities) {
  fakeaudio::Installed audio;
  testsupport::TempFolder disc;
  for (int track = 1; track <= 12; ++track) {
    char name[32];
    std::snprintf(name, sizeof name, "track%02d.wav", track);
    disc.write(name, trackWave(uint8_t(track)));
  }
  disc.write("disc.ini", "[disc]\nidentity=305419896\ntracks=12\n");
  testsupport::TempFolder config;
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  config.write("ulmara/CDPLAYER.INI", "[12345678]\n2=Desert Air\n");
  // The settings file goes in a folder of the test's own (CTest runs every test in a process of
  // its own), not beside the test program, where the settings file tests would find it.
  testsupport::ScopedCurrentFolder here(config.path());
  config.write("ulmara/QORVEL.INI", "[test_toolbox]\nInstallPath=" + config.path() + "\n");

  const bool settingsExisted = plat::fileExists(TBIni::SettingsPath());
  // No folder named: the device cannot open.
  ASSERT_TRUE(TBIni::SetString("Prefs", "CDFolder", "", nullptr));
  TBLastError = 0;
  EXPECT_EQ(TBSoundDeviceCD::Create(2000, 199), 0);
  EXPECT_EQ(TBLastError, kTBErrorMediaOpen);
  EXPECT_EQ(TBSoundDevice::Head(), nullptr);

  ASSERT_TRUE(TBIni::SetString("Prefs", "CDFolder", disc.path().c_str(), nullptr));
  ASSERT_EQ(TBSoundDeviceCD::Create(2000, 199), 1);
  TBSoundDevice* cd = TBSoundDevice::FindDevice(2000);
  struct Case {
    uint32_t id;
    bool plays;
  } cases[] = {{2003, true}, {2012, true}, {2013, false}, {2001, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(TBSound::Play(c.id) != 0, c.plays) << c.id;
    if (!c.plays) continue;
    EXPECT_EQ(audio.recorder.buffers.back()->bytes, std::vector<uint8_t>(400, uint8_t(c.id - 2000)))
        << "track " << c.id - 2000 << " alone";
    EXPECT_NE(cd->IsPlaying(c.id), 0);
    EXPECT_NE(cd->IsPlaying(2000), 0);
  }
  EXPECT_STREQ(TBSound::GetName(2003), "Desert Air");
  EXPECT_STREQ(TBSound::GetName(2004), "Track 4");
  EXPECT_STREQ(TBSound::GetName(2000), "CD audio device");

  // Priorities: flag 1 keeps a track of the same nonzero priority.
  ASSERT_NE(TBSound::Play(2005, 3), 0);
  EXPECT_EQ(TBSound::Play(2006, 3, kTBPlayKeepEqualPriority), 0);
  EXPECT_EQ(TBSound::Play(2006, 2), 0);
  EXPECT_NE(TBSound::Play(2006, 3), 0);
  TBSound::Stop(2000);
  EXPECT_EQ(cd->IsPlaying(2000), 0);
  ASSERT_NE(TBSound::Play(2007, 0), 0);
  EXPECT_NE(TBSound::Play(2008, 0, kTBPlayKeepEqualPriority), 0) << "priority 0 is not kept";

  // A looping track is played again once it has stopped.
  ASSERT_NE(TBSound::Play(2009, 0, kTBPlayLoop), 0);
  audio.recorder.buffers.back()->playing = false;
  cd->Update();
  EXPECT_TRUE(audio.recorder.buffers.back()->playing);

  // The volume keeps the balance of the two levels.
  TBCDAuxLevels = 0xFFFFu | (0x7FFFu << 16);
  EXPECT_EQ(cd->SetVolume(2000, -1), 74);  // (0xFFFF + 0x7FFF) / 2 of 0xFFFF, truncated
  EXPECT_EQ(TBCDAuxLevels, 0xFFFFu | (0x7FFFu << 16)) << "a query changes nothing";
  cd->SetVolume(2000, 50);
  EXPECT_EQ(TBCDAuxLevels & 0xFFFF, 0x7FFFu);
  EXPECT_EQ(TBCDAuxLevels >> 16, 0x3FFFu);
  EXPECT_EQ(audio.recorder.buffers.back()->pan, -5000) << "right at half the left";
  cd->SetVolume(2000, -777);
  EXPECT_EQ(TBCDAuxLevels, 0xFFFFu | (0x7FFFu << 16)) << "the volume found at the start";

  EXPECT_EQ(TBSound::Suspend(2000, 1), 1);
  EXPECT_EQ(cd->IsPlaying(2000), 0);
  EXPECT_EQ(TBSound::Play(2003), 0);
  EXPECT_EQ(TBSound::Suspend(2000, 0), 0);
  EXPECT_NE(TBSound::Play(2003), 0);
  TBSoundDevice::DestroyAll();
  TBCDAuxLevels = 0xFFFFFFFFu;
  TBIni::SetString("Prefs", "CDFolder", "", nullptr);
  if (!settingsExisted) plat::removeFile(TBIni::SettingsPath());
}

}  // namespace
