#pragma once
// Every sound the tool writes: the simulation's table (ids 1 to 36), the
// engine loops of each kind of engine, and the shell's interface sounds.

#include <functional>
#include <vector>

#include "tools/sfxsynth/Dsp.h"

namespace sfx {

struct Entry {
  const char* name;  // the file is the name plus ".wav"
  bool loops;        // played round and round: it must join without a seam
  double peak;       // of full scale: room left for the others in the mix
  std::function<Samples()> make;
};

const std::vector<Entry>& catalogue();

}  // namespace sfx
