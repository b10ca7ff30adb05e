// reliefgen: a theatre's ground heights, from its shorelines and a text
// source of its relief, for the terrain builder; and its place table.

#include <cstdio>
#include <string>
#include <string_view>

#include "tools/reliefgen/MakeGround.h"

namespace {

void printHelp() {
  std::puts(
      "usage: reliefgen SOURCE HEIGHTS PLACES\n"
      "\n"
      "Makes the ground of the theatre that SOURCE describes, every 256 m from its\n"
      "south-west corner: water inside its shorelines (the file its \"coast\" line\n"
      "names, beside SOURCE) filled from its \"sea\" points, land rising from the\n"
      "shore with noise hills, ridges and peaks, and its towns and airfields\n"
      "levelled; the aerodromes of the landmark sources its \"aerodromes\" line names\n"
      "get level runways along their headings and climb-outs clear of the ground.\n"
      "Writes the heights to HEIGHTS.png (16-bit greyscale, metres,\n"
      "north at the top, 128 N + 1 samples wide for N grids), or with\n"
      "\"output quadrants\" the four grids to HEIGHTS_NE.bmp, _NW, _SE and _SW\n"
      "(24-bit, blue = metres / 6.3), and the place table to PLACES:\n"
      "\"NAME\" KIND EAST NORTH HEIGHT, in metres from the corner.\n"
      "The output is the same on every run.\n"
      "Exit status: 0 done, 1 a fault in the input or the output, 2 bad usage.");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    printHelp();
    return 0;
  }
  if (argc != 4 || std::string_view(argv[1]).starts_with("-")) {
    printHelp();
    return 2;
  }
  std::string error;
  if (!reliefgen::makeGround(argv[1], argv[2], argv[3], error)) {
    std::fprintf(stderr, "reliefgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
