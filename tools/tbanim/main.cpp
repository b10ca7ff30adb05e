// tbanim: builds an interface's animation ("ANM:" version 1005 with its
// "TAG:" names) from a text source, then reads it back and lists it.

#include <cstdio>
#include <string>
#include <string_view>

#include "toolbox/anim/TBAnimData.h"
#include "tools/common/ReadFile.h"
#include "tools/common/WriteFile.h"
#include "tools/tbanim/AnimationSource.h"

namespace {

void printHelp() {
  std::puts(
      "usage: tbanim SOURCE OUTPUT\n"
      "\n"
      "Builds the animation OUTPUT (\"ANM:\" version 1005, with a \"TAG:\" chunk\n"
      "naming its bitmaps) from the text SOURCE, one command a line:\n"
      "  size W H                          the animation's width and height\n"
      "  bitmap TAG FILE                   tag number TAG names a toolkit bitmap\n"
      "  label TAG FILE FONT #RRGGBB TEXT  TEXT drawn in the toolkit font FONT into\n"
      "                                    the 16-bit bitmap FILE, tagged TAG\n"
      "  sequence ID                       a sequence starting at the next frame\n"
      "  frame X Y W H                     a frame; its commands follow\n"
      "  draw TAG FRAME X Y [FLAGS]        a frame of a tagged bitmap\n"
      "  rect X Y W H COLOUR [FILL]        an outline, filled first in FILL\n"
      "  line X1 Y1 X2 Y2 COLOUR\n"
      "  sound ID [PRIORITY FLAGS]         plays a sound; stop ID stops it\n"
      "Colours are palette indexes; '#' at the start of a line begins a comment.\n"
      "Files are named relative to OUTPUT's folder, where labels are written.\n"
      "The animation written is read back and listed.\n"
      "Exit status: 0 done, 1 a fault in the source or the output, 2 bad usage.");
}

// Indexed by the first word of a command, so the order has to follow the command codes; codes that
// share a name print alike.
const char* const kNames[] = {"end",   "end",  "draw",    "rect", "line",
                              "sound", "stop", "nothing", "sound"};

// Reads the written file from disk and prints its contents, so it also checks the build: a file
// that does not parse makes the program exit with 1, though the file stays there.
bool list(const std::string& name) {
  std::string bytes;
  TBAnimData a;
  // The size test comes before the parse because the parser is given what follows the first 8
  // bytes, and bytes.size() - 8 would wrap round for a shorter file.
  if (!tools::readFile(name, bytes) || bytes.size() < 8 || bytes.compare(0, 4, "ANM:") != 0 ||
      TBParseAnimation(reinterpret_cast<const uint8_t*>(bytes.data()) + 8, bytes.size() - 8, &a) !=
          TBAnimParse::kOk) {
    std::fprintf(stderr, "tbanim: %s does not read back\n", name.c_str());
    return false;
  }
  std::printf("%s: %u x %u, %d frame(s), %zu sequence(s), %zu command words\n", name.c_str(),
              a.width, a.height, a.FrameCount(), a.sequences.size(), a.commands.size());
  for (const TBAnimSequence& s : a.sequences)
    std::printf("  sequence %u from frame %u\n", s.id, s.firstFrame);
  for (int32_t f = 0; f < a.FrameCount(); ++f) {
    const TBAnimFrameRecord& r = a.Record(f);
    std::printf("  frame %d: (%d, %d) %d x %d\n", f, r.x, r.y, r.width, r.height);
    // Starts at the frame's own place in the shared command words and stops when TBAnimCommandAt
    // returns 0. The length includes the command word itself, so adding it reaches the next
    // command.
    for (size_t at = r.command; int length = TBAnimCommandAt(a, at); at += size_t(length)) {
      std::printf("    %s", kNames[a.commands[at]]);
      // Words are stored unsigned; the cast brings negative coordinates back, so 65531 prints as
      // -5.
      for (int k = 1; k < length; ++k) std::printf(" %d", int16_t(a.commands[at + size_t(k)]));
      std::printf("\n");
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    printHelp();
    return 0;
  }
  if (argc != 3) {
    printHelp();
    return 2;
  }
  const std::string output = argv[2];
  const size_t slash = output.find_last_of('/');
  // Keeps the trailing slash because file names are appended to it directly: "out/a.anm" gives
  // "out/", and a bare "a.anm" gives an empty folder.
  const std::string folder = slash == std::string::npos ? "" : output.substr(0, slash + 1);
  std::string text, error;
  AnimationSource source;
  // Uses the same string as the parser's errors, so one message below serves both, and a source
  // that could not be read is not parsed.
  if (!tools::readFile(argv[1], text)) error = "cannot be read";
  if (!error.empty() || !readAnimationSource(text, folder, source, error)) {
    std::fprintf(stderr, "tbanim: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::vector<uint8_t> file = TBBuildAnimationFile(source.animation, source.tags);
  // An empty result from the builder is treated as a failure and reported like a failed write, so
  // no empty file is produced.
  if (file.empty() || !tools::writeFile(output, file)) {
    std::fprintf(stderr, "tbanim: cannot write %s\n", output.c_str());
    return 1;
  }
  // The exit status depends on the read-back too, not just on the write.
  return list(output) ? 0 : 1;
}
