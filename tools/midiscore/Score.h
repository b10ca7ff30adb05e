#pragma once
// A piece of music written as text, and the standard MIDI file it makes.
//
//   # a comment (a "#" that starts a word)
//   tempo 104                   quarter notes a minute
//   track Brass program 61 channel 1 velocity 90 [pan 40]
//   G3:1 C4:0.5 E4:0.5 | G4:2 r:1 C4+E4+G4:1
//
// A note is a letter (C to B), an optional sharp (#) or flat (b) and an
// octave (4 holds middle C), then a colon and its length in quarter notes;
// "r" is a rest; notes joined by "+" sound together. "|" marks a bar and is
// only read past. "v80" sets the velocity of the notes after it. A track's
// lines run on until the next "track"; "repeat N" ... "end" plays the lines
// between N times.

#include <cstdint>
#include <string>
#include <vector>

namespace midiscore {

struct Note {
  uint32_t start = 0, length = 0;  // ticks
  uint8_t key = 0, velocity = 0;
};

struct Track {
  std::string name;
  uint8_t program = 0, channel = 0, pan = 64;
  std::vector<Note> notes;
  uint32_t end = 0;  // ticks
};

struct Score {
  double tempo = 120;
  std::vector<Track> tracks;
};

inline constexpr uint32_t kTicksPerQuarter = 480;

// False with a line in `error` naming the line that is wrong.
bool parseScore(const std::string& text, Score& out, std::string& error);
// A format 1 standard MIDI file: a tempo track, then one track a part.
std::string midiFile(const Score& score);

}  // namespace midiscore
