#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/MidiSynth.h"

namespace {

// A standard MIDI file of one track: middle C on a piano for a quarter of a
// second at 120 beats a minute, 96 ticks a beat.
const std::vector<uint8_t> kOneNote = {'M',  'T',  'h',  'd', 0, 0,  0, 6,
                                       0,    0,    0,    1,   0, 96,         // header
                                       'M',  'T',  'r',  'k', 0, 0,  0, 15,  // track
                                       0x00, 0xC0, 0x00,                     // piano
                                       0x00, 0x90, 60,   100,                // note on
                                       48,   0x80, 60,   0,                  // off, half a beat on
                                       0x00, 0xFF, 0x2F, 0x00};              // end of track

TEST(MidiSynth, RendersASongAndEndsWithIt) {
  const std::string font = plat::defaultSoundFont();
  ASSERT_FALSE(font.empty()) << "the General MIDI sound font is installed by scripts/deps.sh";
  auto synth = plat::openMidiSynth(font, 44100);
  ASSERT_NE(synth, nullptr);
  ASSERT_TRUE(synth->play(kOneNote.data(), kOneNote.size()));
  EXPECT_TRUE(synth->isPlaying());
  std::vector<int16_t> frames(2 * 4410);
  int loudest = 0;
  for (int block = 0; block < 20 && synth->isPlaying(); ++block) {
    synth->render(frames.data(), 4410);
    for (int16_t sample : frames) loudest = std::max(loudest, std::abs(int(sample)));
  }
  EXPECT_GT(loudest, 100) << "the note sounds";
  EXPECT_FALSE(synth->isPlaying()) << "two seconds are past its end";
  EXPECT_EQ(plat::openMidiSynth("/nonexistent.sf2", 44100), nullptr);
}

}  // namespace
