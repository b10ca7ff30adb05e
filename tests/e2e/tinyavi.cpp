// Writes a small uncompressed video with a tone for its sound track, for the
// end-to-end runs of the intro videos.
//   tinyavi FILE FRAMES   (160 x 120 at 10 frames a second)

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "tests/support/TinyAvi.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int frames = std::atoi(argv[2]);
  if (frames <= 0) return 2;
  testsupport::TinyAviSound tone{8000, 1, 16, {}};
  for (int i = 0; i < frames * 800; ++i) {
    auto v = static_cast<int16_t>(8000 * std::sin(i * 2 * std::numbers::pi * 440 / 8000));
    tone.bytes += static_cast<char>(v & 0xFF);
    tone.bytes += static_cast<char>((v >> 8) & 0xFF);
  }
  return testsupport::writeTinyAvi(argv[1], 160, 120, frames, 10, &tone) ? 0 : 1;
}
