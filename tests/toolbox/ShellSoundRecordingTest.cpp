// The shell's sounds as a player hears them: the music and the controls'
// sounds, played by the shell's own devices from the shipped volume into
// OpenAL Soft's wave writer, and listened to. The test points the writer
// at a file of its own before anything opens a sound device (ctest runs
// each test in a process of its own).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Clock.h"
#include "tests/flight/SoundRecording.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/TBVolume.h"
#include "toolbox/sound/TBSoundDevice.h"
#include "toolbox/sound/TBSoundDevices.h"

namespace {

constexpr uint32_t kVolumePriority = 92;
constexpr uint32_t kMenusTheme = 1001, kOverSound = 3005, kPressSound = 3001;
constexpr uint32_t kLoopKeepingHeld = 3;

TEST(ShellSoundRecording, HoldsTheMusicAndTheButtonsSounds) {
  testsupport::TempFolder folder;
  const std::string wave = folder.file("menus.wav");
  std::ofstream(folder.file("alsoft.conf"))
      << "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\n"
         "frequency = 44100\n[wave]\nfile = "
      << wave << "\n";
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", folder.file("alsoft.conf").c_str(), 1);
  ASSERT_TRUE(
      TBVolume::Add((testsupport::gameFolder() + "/KVShellSnd.tbv").c_str(), kVolumePriority));
  ASSERT_EQ(TBCreateDirectDevice(3000, 999, nullptr, 0), 1);
  ASSERT_EQ(TBCreateMidiDevice(1000, 999), 1);

  ASSERT_NE(TBSound::Play(kMenusTheme, 1, kLoopKeepingHeld), 0);
  plat::sleepMs(1500);
  const uint64_t over = recordedFrames(wave);
  ASSERT_NE(TBSound::Play(kOverSound), 0);
  plat::sleepMs(600);
  const uint64_t press = recordedFrames(wave);
  ASSERT_NE(TBSound::Play(kPressSound), 0);
  plat::sleepMs(600);
  TBSoundDevice::DestroyAll();  // the writer finishes the file as its device closes
  TBVolume::CloseByPriority(kVolumePriority);

  Recording r;
  std::string error;
  ASSERT_TRUE(readRecording(wave, r, error)) << error;
  const uint64_t tenth = r.rate / 10;
  const Listening music = listen(r, r.rate / 2, over);
  // Each sound against the music just before it, a tenth of a second each
  // (the writer may have mixed up to a tenth ahead of the file).
  const Listening beforeOver = listen(r, over - 2 * tenth, over - tenth);
  const Listening atOver = listen(r, over - tenth, over + 2 * tenth);
  const Listening beforePress = listen(r, press - 2 * tenth, press - tenth);
  const Listening atPress = listen(r, press - tenth, press + 2 * tenth);
  std::printf(
      "shell sound: music %.1f dB; hover %.3f peak over %.3f; press %.3f over %.3f; "
      "%llu clipped\n",
      music.rmsDb, atOver.peak, beforeOver.peak, atPress.peak, beforePress.peak,
      static_cast<unsigned long long>(r.clipped));
  EXPECT_GT(music.rmsDb, -45) << "the menus' theme is heard";
  EXPECT_GT(atOver.peak, beforeOver.peak * 1.3) << "the hover sound is heard over the music";
  EXPECT_GT(atPress.peak, beforePress.peak * 1.3) << "the press sound is heard over the music";
  EXPECT_EQ(r.clipped, 0u);
}

}  // namespace
