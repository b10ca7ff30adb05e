#pragma once
// The tile generator's text source: the colour range of each ground class and
// the tiles to make, one a line:
//
//   class w 176 207 0.35 0.40    a class letter, its first and last palette index
//                                (dark to light), the middle of its shading (0 to 1)
//                                and the spread of its noise
//   tile wwss                    a tile: four class letters, for quarters 0 to 3,
//                                and an optional variant digit
//
// '#' starts a comment.

#include <string>
#include <vector>

namespace tilegen {

struct GroundClass {
  char letter = 0;
  int first = 0;  // palette indexes of the class's shades, dark to light
  int last = 0;
  double middle = 0.5;  // where in the range the ground lies on average
  double spread = 0.4;  // how far the noise moves it
};

struct TileSource {
  std::vector<GroundClass> classes;
  std::vector<std::string> tiles;  // in the order they are listed

  const GroundClass* classOf(char letter) const;
};

// False with a message naming the line.
bool parseTileSource(const std::string& text, TileSource& out, std::string& error);

}  // namespace tilegen
