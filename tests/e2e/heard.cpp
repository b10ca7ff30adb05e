// Listens to a recording of what the player heard (16-bit wave) for the
// end-to-end runs: the music over a stretch, and each known sound at the
// moment it should (or should not) have played. Prints the figures; exits 1
// when the music is not heard, a sound is not heard where it should be, is
// heard where it should not be, or a sample clipped.
//   heard RECORDING MUSIC_FROM MUSIC_TO [heard|unheard NAME SOUND.wav FRAME]...
// (moments in frames of the recording).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/flight/SoundRecording.h"

namespace {

constexpr double kMusicHeardDb = -45;  // the menus' theme plays at about -32 dB
constexpr double kSoundHeard = 0.6;    // likeness of a sound that played
constexpr double kSoundUnheard = 0.4;  // the most of one that did not
constexpr double kAboveMusic = 1.3;    // its peak over the music's just before
constexpr double kBeforeFrom = 1.0, kBeforeTo = 0.15, kAtFrom = 0.1, kAtTo = 0.8;  // seconds

bool frameNumber(const char* text, uint64_t* out) {
  char* end = nullptr;
  *out = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (argc - 4) % 4 != 0) {
    std::fprintf(stderr,
                 "usage: heard RECORDING MUSIC_FROM MUSIC_TO "
                 "[heard|unheard NAME SOUND.wav FRAME]...\n");
    return 2;
  }
  Recording r;
  std::string error;
  if (!readRecording(argv[1], r, error)) {
    std::fprintf(stderr, "heard: %s\n", error.c_str());
    return 2;
  }
  uint64_t musicFrom = 0, musicTo = 0;
  if (!frameNumber(argv[2], &musicFrom) || !frameNumber(argv[3], &musicTo)) return 2;
  bool good = true;
  const Listening music = listen(r, musicFrom, musicTo);
  std::printf("music %.1f dBFS, peak %.3f; whole recording %.1f s, peak %.3f, %llu clipped\n",
              music.rmsDb, music.peak, double(r.mono.size()) / r.rate, double(r.peak),
              static_cast<unsigned long long>(r.clipped));
  if (music.rmsDb < kMusicHeardDb) {
    std::printf("the music is not heard\n");
    good = false;
  }
  if (r.clipped != 0) good = false;
  auto frames = [&](double seconds) { return uint64_t(seconds * r.rate); };
  for (int a = 4; a < argc; a += 4) {
    const std::string kind = argv[a], name = argv[a + 1];
    Recording sound;
    uint64_t at = 0;
    if ((kind != "heard" && kind != "unheard") || !frameNumber(argv[a + 3], &at) ||
        !readRecording(argv[a + 2], sound, error)) {
      std::fprintf(stderr, "heard: %s\n", error.empty() ? "bad arguments" : error.c_str());
      return 2;
    }
    const Stretch before{at > frames(kBeforeFrom) ? at - frames(kBeforeFrom) : 0,
                         at > frames(kBeforeTo) ? at - frames(kBeforeTo) : 0};
    const Stretch during{at > frames(kAtFrom) ? at - frames(kAtFrom) : 0, at + frames(kAtTo)};
    const double likeBefore = likenessTo(r, sound, before), likeAt = likenessTo(r, sound, during);
    const Listening quiet = listen(r, before.from, before.to),
                    loud = listen(r, during.from, during.to);
    std::printf(
        "%s at %.2f s: likeness %.2f (%.2f just before), peak %.3f over %.3f, music %.1f dBFS\n",
        name.c_str(), double(at) / r.rate, likeAt, likeBefore, loud.peak, quiet.peak, quiet.rmsDb);
    if (kind == "heard") {
      if (likeAt < kSoundHeard || loud.peak < quiet.peak * kAboveMusic) {
        std::printf("%s is not heard above the music\n", name.c_str());
        good = false;
      }
      if (quiet.rmsDb < kMusicHeardDb) {
        std::printf("the music is not heard under %s\n", name.c_str());
        good = false;
      }
    } else if (likeAt > kSoundUnheard) {
      std::printf("%s is heard where it should not be\n", name.c_str());
      good = false;
    }
  }
  return good ? 0 : 1;
}
