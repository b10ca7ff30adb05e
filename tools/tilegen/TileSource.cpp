/*
 * Parses the text that lists ground classes and the tiles made of them. parseTileSource empties
 * the result and hands each line's words to parseClass or parseTile by its key; both check against
 * what earlier lines have stored. A class must therefore stand above the tiles that use it. After
 * a failure the result may hold the entries read so far.
 */
#include "tools/tilegen/TileSource.h"

#include <sstream>

#include "tools/common/SourceLines.h"

namespace tilegen {

// The pointer leads into the classes vector, so adding a class can invalidate it. Null means no
// such class.
const GroundClass* TileSource::classOf(char letter) const {
  for (const GroundClass& c : classes)
    if (c.letter == letter) return &c;
  return nullptr;
}

namespace {

bool parseClass(std::istringstream& words, TileSource& out, std::string& why) {
  std::string letter;
  GroundClass c;
  if (!(words >> letter >> c.first >> c.last >> c.middle >> c.spread) || letter.size() != 1) {
    why = "expected \"class LETTER FIRST LAST MIDDLE SPREAD\"";
    return false;
  }
  c.letter = letter[0];
  // Both ends are inclusive, so first = last is a valid range of one shade.
  if (c.first < 0 || c.last > 255 || c.first > c.last) {
    why = "the palette range must lie within 0 to 255, first to last";
    return false;
  }
  if (out.classOf(c.letter) != nullptr) {
    why = "class " + letter + " given twice";
    return false;
  }
  out.classes.push_back(c);
  return true;
}

bool parseTile(std::istringstream& words, TileSource& out, std::string& why) {
  std::string name;
  if (!(words >> name) || name.size() < 4 || name.size() > 5) {
    why = "expected \"tile NAME\", four class letters and an optional digit";
    return false;
  }
  for (int q = 0; q < 4; ++q) {
    if (out.classOf(name[size_t(q)]) == nullptr) {
      why = std::string("class ") + name[size_t(q)] + " of tile " + name + " is not given";
      return false;
    }
  }
  if (name.size() == 5 && (name[4] < '0' || name[4] > '9')) {
    why = "a tile's fifth character is a variant digit";
    return false;
  }
  // Names are compared whole: "aabb" and "aabb1" are two different tiles.
  for (const std::string& t : out.tiles)
    if (t == name) {
      why = "tile " + name + " given twice";
      return false;
    }
  out.tiles.push_back(name);
  return true;
}

}  // namespace

bool parseTileSource(const std::string& text, TileSource& out, std::string& error) {
  out = TileSource();
  if (!tools::parseSourceLines(
          text, error, [&](const std::string& key, std::istringstream& words, std::string& why) {
            if (key == "class") return parseClass(words, out, why);
            if (key == "tile") return parseTile(words, out, why);
            why = "unknown key \"" + key + "\"";
            return false;
          }))
    return false;
  // A source with classes alone parses line by line but is still refused.
  if (out.tiles.empty()) {
    error = "no tiles";
    return false;
  }
  return true;
}

}  // namespace tilegen
