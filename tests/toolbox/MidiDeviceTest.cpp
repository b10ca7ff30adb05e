/*
 * Tests the MIDI sound device with a synthesiser that makes no music. The fixture swaps the
 * function that opens the synthesiser before it creates device 1000, and a global pointer leads
 * the synthesiser to the fixture's record. The tests then play, update or stop through the toolbox
 * and look at the recorded songs, the stop count and the streaming buffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/toolbox/FakeAudioDevice.h"
#include "toolbox/base/TBError.h"
#include "toolbox/files/TBVolume.h"
#include "toolbox/files/TBVolumeWriter.h"
#include "toolbox/sound/TBSoundDevice.h"
#include "toolbox/sound/TBSoundDevices.h"

namespace {

// A synthesiser that plays nothing and records what it was asked.
struct Recording {
  std::vector<std::vector<uint8_t>> songs;  // every play, in order
  int stops = 0;
  bool playing = false;
  bool stopWhilePlaying = false;  // a stop arrives while the play command runs
};
// The opener is a plain function pointer and its lambda can capture nothing, so the synthesiser
// finds the current test's record through this global.
Recording* recording = nullptr;

class RecordingSynth : public plat::MidiSynth {
 public:
  bool play(const uint8_t* song, size_t size) override {
    recording->songs.emplace_back(song, song + size);
    recording->playing = true;
    // Calls back into the toolbox before play has returned, so the device sees a stop for itself
    // in the middle of its own play command.
    if (recording->stopWhilePlaying) TBSound::Stop(1000);
    return true;
  }
  void stop() override {
    ++recording->stops;
    recording->playing = false;
  }
  bool isPlaying() override { return recording->playing; }
  void render(int16_t* stereo, uint32_t frames) override {
    for (uint32_t i = 0; i < 2 * frames; ++i) stereo[i] = 0x1234;
  }
};

class MidiDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    recording = &record_;
    TBSoundOpenMidi = [] { return std::unique_ptr<plat::MidiSynth>(new RecordingSynth); };
    folder_.write("sx_1001.mid", "MThd first song");
    ASSERT_EQ(TBSoundDeviceMIDI::Create(1000, 999), 1);
    device_ = TBSoundDevice::FindDevice(1000);
  }
  void TearDown() override {
    // The devices go first: a synthesiser stopped on the way out would still write through the
    // recording pointer.
    TBSoundDevice::DestroyAll();
    TBSoundOpenMidi = previous_;
    recording = nullptr;
  }

  testsupport::TempFolder folder_;
  testsupport::ScopedCurrentFolder inFolder_{folder_.path()};
  fakeaudio::Installed audio_;
  Recording record_;
  // Initialised when the fixture is built, before SetUp replaces the opener, so it holds the one
  // to restore.
  std::unique_ptr<plat::MidiSynth> (*previous_)() = TBSoundOpenMidi;
  TBSoundDevice* device_ = nullptr;
};

TEST_F(MidiDevice, PlaysASongFromAFileOrAVolumeIntoTheRing) {
  EXPECT_STREQ(TBSound::GetName(1001), "sx_1001.mid");
  EXPECT_STREQ(TBSound::GetName(1000), "MIDI audio device");
  ASSERT_NE(TBSound::Play(1001), 0);
  ASSERT_EQ(record_.songs.size(), 1u);
  EXPECT_EQ(std::string(record_.songs[0].begin(), record_.songs[0].end()), "MThd first song");
  EXPECT_NE(device_->IsPlaying(1001), 0);
  // The synthesiser's output goes into a streaming buffer that plays.
  const auto ring = audio_.recorder.buffers.front();
  EXPECT_TRUE(ring->desc.streaming);
  EXPECT_TRUE(ring->playing);
  // The sample 0x1234 lies in memory low byte first.
  EXPECT_EQ(ring->bytes[0], 0x34);
  EXPECT_EQ(ring->bytes[1], 0x12);

  std::string error;
  ASSERT_TRUE(TBWriteVolume(folder_.file("music.tbv"),
                            {{"sx_1002.mid", std::vector<uint8_t>{'M', 'T', 'h', 'd', 2}}},
                            kTBVolumeNewestVersion, &error));
  ASSERT_TRUE(TBVolume::Add(folder_.file("music.tbv").c_str(), 78));
  EXPECT_NE(TBSound::Play(1002), 0);
  TBVolume::CloseByPriority(78);
  // The record holds its own copy of the bytes, so it can be read after the volume is closed.
  EXPECT_EQ(record_.songs.back().size(), 5u);
  EXPECT_EQ(device_->IsPlaying(1001), 0) << "one song at a time";
  EXPECT_EQ(TBSound::Play(1003), 0) << "no such song";
}

TEST_F(MidiDevice, AStopDuringThePlayCommandIsCarriedOutAfterIt) {
  record_.stopWhilePlaying = true;
  EXPECT_EQ(TBSound::Play(1001), 0);
  EXPECT_EQ(device_->IsPlaying(1000), 0);
  EXPECT_FALSE(record_.playing);
}

TEST_F(MidiDevice, ALoopStartsAgainAndASongThatEndedIsClosed) {
  ASSERT_NE(TBSound::Play(1001, 0, kTBPlayLoop), 0);
  record_.playing = false;  // the song came to its end
  device_->Update();
  EXPECT_EQ(record_.songs.size(), 2u);
  EXPECT_NE(device_->IsPlaying(1001), 0);
  // A stop while the loop starts again closes it.
  record_.playing = false;
  record_.stopWhilePlaying = true;
  device_->Update();
  EXPECT_EQ(device_->IsPlaying(1001), 0);

  record_.stopWhilePlaying = false;
  ASSERT_NE(TBSound::Play(1001), 0);
  record_.playing = false;
  const int stops = record_.stops;
  device_->Update();
  // The four plays are the loop's first, its restart, the restart cut short by the stop, and the
  // plain play above. The update after that one's end adds a stop, not a fifth play.
  EXPECT_EQ(record_.songs.size(), 4u) << "not played again";
  EXPECT_EQ(record_.stops, stops + 1);
  EXPECT_EQ(device_->IsPlaying(1000), 0);
}

TEST_F(MidiDevice, NoSynthesiserGivesErrorFourteen) {
  // The device made in SetUp must go first, or the list could not be empty at the end; that
  // emptiness shows a failed Create leaves no device behind.
  TBSoundDevice::DestroyAll();
  TBSoundOpenMidi = [] { return std::unique_ptr<plat::MidiSynth>(); };
  TBLastError = 0;
  EXPECT_EQ(TBSoundDeviceMIDI::Create(1000, 999), 0);
  EXPECT_EQ(TBLastError, kTBErrorMediaOpen);
  EXPECT_EQ(TBSoundDevice::Head(), nullptr);
}

}  // namespace
