// The shell library's sound devices (in the library's twin that exports the
// toolkit's names) on the real platform output (the null
// OpenAL backend under test) and the real synthesiser: the shell's own
// sounds from its volume, a compressed stream, a CD track and a MIDI song
// each played to its end, and no thread left once the library is gone.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/DynamicLibrary.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TempFolder.h"
#include "toolbox/sound/TBSoundDevice.h"

namespace {

using DirectCreate = int (*)(uint32_t, int32_t, const char*, int);
using RangeCreate = int (*)(uint32_t, int32_t);
using Play = intptr_t (*)(uint32_t, int32_t, uint32_t, int32_t, int32_t, int32_t);
using FindDevice = TBSoundDevice* (*)(uint32_t);
using DestroyAll = void (*)();
using VolumeOpen = bool (*)(const char*, uint32_t);
using VolumeCloseAll = void (*)();

template <typename Fn>
Fn symbol(plat::DynamicLibrary* lib, const char* name) {
  return reinterpret_cast<Fn>(plat::findDynamicSymbol(lib, name));
}

size_t threadCount() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

// The device objects are the library's: the host has no type information
// of its own for them to check calls against.
__attribute__((no_sanitize("vptr"))) int32_t isPlaying(TBSoundDevice* device, uint32_t id) {
  return device->IsPlaying(id);
}

// Polls until the device no longer plays the id; false after 10 s.
__attribute__((no_sanitize("vptr"))) bool playsToItsEnd(TBSoundDevice* device, uint32_t id) {
  for (int i = 0; i < 1000; ++i) {
    if (!device->IsPlaying(id)) return true;
    device->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(ShellSound, TheLibraryPlaysItsSoundsAndAStreamAndLeavesNoThread) {
  testsupport::TempFolder dir;
  const size_t threadsBefore = threadCount();
  plat::DynamicLibrary* lib =
      plat::loadDynamicLibrary((plat::programFolder() + "/open/libKVShell.so").c_str());
  ASSERT_NE(lib, nullptr) << plat::dynamicLibraryError();
  // Half a second of a tone at 22,050 Hz, 16 bits, packed as "TBW1" by the
  // library's own writers.
  using BuildWave =
      std::vector<uint8_t> (*)(uint16_t, uint32_t, uint16_t, const uint8_t*, uint32_t);
  using CompressWave = std::vector<uint8_t> (*)(const uint8_t*, size_t);
  auto buildWave = symbol<BuildWave>(lib, "_Z11TBBuildWavetjtPKhj");
  auto compressWave = symbol<CompressWave>(lib, "_Z14TBCompressWavePKhm");
  ASSERT_TRUE(buildWave && compressWave);
  std::vector<uint8_t> pcm;
  for (int i = 0; i < 11025; ++i) {
    const uint16_t sample = uint16_t(int16_t(std::lround(8000 * std::sin(i * 0.06))));
    pcm.push_back(uint8_t(sample));
    pcm.push_back(uint8_t(sample >> 8));
  }
  const std::vector<uint8_t> plain = buildWave(1, 22050, 16, pcm.data(), uint32_t(pcm.size()));
  const std::vector<uint8_t> packed = compressWave(plain.data(), plain.size());
  ASSERT_EQ(packed.size(), 44u + 5513u);  // two samples a byte
  dir.write("sx_4001.wav", std::string(packed.begin(), packed.end()));
  // A one-track disc in a folder, named by the shell's settings file, and
  // a MIDI song of one note.
  dir.write("KVShell.ini", "[Prefs]\nCDFolder=" + dir.file("disc") + "\n");
  dir.write("disc/disc.ini", "[disc]\nidentity=77\ntracks=1\n");
  dir.write("disc/track01.wav", std::string(plain.begin(), plain.begin() + 44 + 4000));
  const uint8_t song[] = {'M',  'T', 'h', 'd', 0,    0,  0, 6,    0,    0,    0,    1, 0,
                          96,   'M', 'T', 'r', 'k',  0,  0, 0,    15,   0x00, 0xC0, 0, 0,
                          0x90, 60,  100, 48,  0x80, 60, 0, 0x00, 0xFF, 0x2F, 0};
  dir.write("sx_1001.mid", std::string(reinterpret_cast<const char*>(song), sizeof song));
  testsupport::ScopedCurrentFolder here(dir.path());

  auto createDirect = symbol<DirectCreate>(lib, "_ZN19TBSoundDeviceDirect6CreateEjiPKci");
  auto createStream = symbol<RangeCreate>(lib, "_ZN25TBSoundDeviceDirectStream6CreateEji");
  auto createWave = symbol<RangeCreate>(lib, "_ZN17TBSoundDeviceWave6CreateEji");
  auto createMidi = symbol<RangeCreate>(lib, "_ZN17TBSoundDeviceMIDI6CreateEji");
  auto createCD = symbol<RangeCreate>(lib, "_ZN15TBSoundDeviceCD6CreateEji");
  auto play = symbol<Play>(lib, "_ZN7TBSound4PlayEjijiii");
  auto find = symbol<FindDevice>(lib, "_ZN13TBSoundDevice10FindDeviceEj");
  auto destroyAll = symbol<DestroyAll>(lib, "_ZN13TBSoundDevice10DestroyAllEv");
  auto volumeOpen = symbol<VolumeOpen>(lib, "_ZN8TBVolume4OpenEPKcj");
  auto volumeCloseAll = symbol<VolumeCloseAll>(lib, "_ZN8TBVolume8CloseAllEv");
  ASSERT_TRUE(createDirect && createStream && createWave && createMidi && createCD && play &&
              find && destroyAll && volumeOpen && volumeCloseAll);

  // The shell's start-up order: DirectSound first, so the wave device's
  // range is taken.
  ASSERT_EQ(createDirect(3000, 999, nullptr, 0), 1);
  ASSERT_EQ(createStream(4000, 999), 1);
  EXPECT_EQ(createWave(3000, 999), 0);
  ASSERT_EQ(createMidi(1000, 999), 1);
  ASSERT_EQ(createCD(2000, 199), 1);
  ASSERT_TRUE(volumeOpen((testsupport::gameFolder() + "/KVShellSnd.tbv").c_str(), 0));

  EXPECT_NE(play(3001, 0, 0, 0, -1, 0), 0);
  EXPECT_NE(play(3012, 0, 0, 0, -1, 0), 0) << "a compressed sound of the volume";
  EXPECT_TRUE(playsToItsEnd(find(3000), 3000));
  EXPECT_NE(play(4001, 0, 0, 0, -1, 0), 0);
  EXPECT_NE(isPlaying(find(4000), 4001), 0);
  EXPECT_TRUE(playsToItsEnd(find(4000), 4001));
  EXPECT_NE(play(2001, 0, 0, 0, -1, 0), 0);
  EXPECT_TRUE(playsToItsEnd(find(2000), 2001));
  EXPECT_NE(play(1001, 0, 0, 0, -1, 0), 0);
  EXPECT_TRUE(playsToItsEnd(find(1000), 1001));

  destroyAll();
  volumeCloseAll();
  plat::freeDynamicLibrary(lib);
  EXPECT_EQ(threadCount(), threadsBefore);
}

}  // namespace
