#include "tools/tilegen/TilePainter.h"

#include <cmath>
#include <vector>

#include "gfx/GFXPalette.h"
#include "tools/common/HashNoise.h"

namespace tilegen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kHalf = kTileSide / 2;
constexpr double kBorderWander = 5.0;  // texels the class borders stray from the middle lines

// Octaves of 32, 16, 8, 4 and 2 texels that repeat every tile, 0 to 1.
double groundNoise(int x, int y, uint32_t seed) {
  return tools::fractalNoise(x, y, 32, 5, 0.6, seed, kTileSide / 32);
}

// How far a border strays from a middle line at position t along it (0 to
// the side): nothing at the tile's edges and its centre.
double borderOffset(double t, uint32_t seed) {
  const double a1 = (tools::unitHash(1, 0, seed) - 0.5) * 2 * kBorderWander;
  const double a2 = (tools::unitHash(2, 0, seed) - 0.5) * kBorderWander;
  return a1 * std::sin(kPi * t / kHalf) + a2 * std::sin(2 * kPi * t / kHalf);
}

}  // namespace

int quarterAt(const std::string& name, int column, int row) {
  const uint32_t seed = tools::seedOf(name);
  const bool lowX = column + 0.5 < kHalf + borderOffset(row + 0.5, seed);
  const bool lowY = row + 0.5 < kHalf + borderOffset(column + 0.5, seed + 1);
  return (lowY ? 2 : 0) + (lowX ? 0 : 1);
}

TileLevel paintTile(const TileSource& source, const std::string& name) {
  TileLevel level;
  level.side = kTileSide;
  level.texels.resize(size_t(kTileSide) * kTileSide);
  const char variant = name.size() > 4 ? name[4] : ' ';
  for (int row = 0; row < kTileSide; ++row) {
    for (int column = 0; column < kTileSide; ++column) {
      const GroundClass& ground = *source.classOf(name[size_t(quarterAt(name, column, row))]);
      const uint32_t seed = tools::seedOf(std::string{ground.letter, variant});
      double t = ground.middle + (groundNoise(column, row, seed) - 0.5) * 2 * ground.spread;
      t = t < 0 ? 0 : (t > 1 ? 1 : t);
      level.texels[size_t(row) * kTileSide + column] =
          uint8_t(ground.first + int(std::lround(t * (ground.last - ground.first))));
    }
  }
  return level;
}

TileLevel reduceLevel(const TileLevel& level, const TileSource& source, const GFXPalette& palette) {
  TileLevel half;
  half.side = level.side / 2;
  half.texels.resize(size_t(half.side) * size_t(half.side));
  const GFXPaletteEntry* colours = palette.records[0].colours;
  for (int row = 0; row < half.side; ++row) {
    for (int column = 0; column < half.side; ++column) {
      int red = 0, green = 0, blue = 0;
      std::vector<const GroundClass*> classes;
      for (int k = 0; k < 4; ++k) {
        const uint8_t index = level.at(2 * column + k % 2, 2 * row + k / 2);
        const GFXPaletteEntry& c = colours[index];
        red += c.red;
        green += c.green;
        blue += c.blue;
        for (const GroundClass& g : source.classes)
          if (index >= g.first && index <= g.last) classes.push_back(&g);
      }
      red = (red + 2) / 4;
      green = (green + 2) / 4;
      blue = (blue + 2) / 4;
      // The nearest shade of the classes the four show, so that a reduced
      // texel keeps to the ground it stands for.
      int best = classes.empty() ? palette.findClosest(red, green, blue) : classes[0]->first;
      int bestDistance = 1 << 30;
      for (const GroundClass* g : classes) {
        for (int i = g->first; i <= g->last; ++i) {
          const int dr = red - colours[i].red, dg = green - colours[i].green,
                    db = blue - colours[i].blue;
          const int d = dr * dr + dg * dg + db * db;
          if (d < bestDistance) {
            bestDistance = d;
            best = i;
          }
        }
      }
      half.texels[size_t(row) * size_t(half.side) + column] = uint8_t(best);
    }
  }
  return half;
}

}  // namespace tilegen
