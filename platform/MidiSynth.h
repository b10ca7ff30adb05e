#pragma once
// MIDI songs rendered to PCM by a software synthesiser (FluidSynth) with a
// General MIDI sound font. The song advances only as it is rendered, so
// the caller sets the pace by feeding a sound buffer.

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class MidiSynth {
 public:
  virtual ~MidiSynth() = default;
  // Starts a standard MIDI file's bytes from the beginning (copied); false
  // when they are no song.
  virtual bool play(const uint8_t* song, size_t size) = 0;
  virtual void stop() = 0;
  // False once the song has ended or was stopped.
  virtual bool isPlaying() = 0;
  // Renders interleaved 16-bit stereo frames at the synthesiser's rate.
  virtual void render(int16_t* stereo, uint32_t frames) = 0;
};

// The installed General MIDI sound font, empty when there is none.
std::string defaultSoundFont();
// Null when the synthesiser or the sound font cannot be loaded.
std::unique_ptr<MidiSynth> openMidiSynth(const std::string& soundFont, uint32_t rate);

}  // namespace plat
