// The MIDI synthesiser on FluidSynth, without an audio driver of its own:
// the player runs on the synthesiser's sample clock as render is called.

#include <fluidsynth.h>

#include <vector>

#include "platform/MidiSynth.h"
#include "platform/Path.h"

namespace plat {

namespace {

class FluidSynth : public MidiSynth {
 public:
  ~FluidSynth() override {
    dropPlayer();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

  bool open(const std::string& soundFont, uint32_t rate) {
    settings_ = new_fluid_settings();
    if (!settings_) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", double(rate));
    // The song follows the rendered samples, not a timer thread of its own.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    // Samples are loaded as presets need them, one at a time: loading the
    // whole font at once would leave a pool of loader threads behind.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    synth_ = new_fluid_synth(settings_);
    return synth_ && fluid_synth_sfload(synth_, soundFont.c_str(), 1) != FLUID_FAILED;
  }

  bool play(const uint8_t* song, size_t size) override {
    dropPlayer();
    song_.assign(song, song + size);
    player_ = new_fluid_player(synth_);
    if (!player_ || fluid_player_add_mem(player_, song_.data(), song_.size()) != FLUID_OK ||
        fluid_player_play(player_) != FLUID_OK) {
      dropPlayer();
      return false;
    }
    return true;
  }

  void stop() override { dropPlayer(); }

  bool isPlaying() override {
    // The status stays "playing" for a while after the last event; the
    // length is known once the first render has loaded the song.
    if (!player_ || fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) return false;
    const int total = fluid_player_get_total_ticks(player_);
    return total == 0 || fluid_player_get_current_tick(player_) < total;
  }

  void render(int16_t* stereo, uint32_t frames) override {
    fluid_synth_write_s16(synth_, int(frames), stereo, 0, 2, stereo, 1, 2);
  }

 private:
  void dropPlayer() {
    if (!player_) return;
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
    fluid_synth_all_sounds_off(synth_, -1);
  }

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  std::vector<uint8_t> song_;
};

}  // namespace

std::string defaultSoundFont() {
  for (const char* path :
       {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
    if (fileExists(path)) return path;
  return {};
}

std::unique_ptr<MidiSynth> openMidiSynth(const std::string& soundFont, uint32_t rate) {
  if (soundFont.empty() || !fileExists(soundFont)) return nullptr;
  auto synth = std::make_unique<FluidSynth>();
  if (!synth->open(soundFont, rate)) return nullptr;
  return synth;
}

}  // namespace plat
