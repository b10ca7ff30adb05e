/*
 * Makes terrain inputs as byte vectors and moves such vectors to and from disk. A tile starts from
 * its name: the first four letters pick palette indices, and each level is painted at its own size
 * into a file that carries the fixture colour table. Height bitmaps are laid out byte by byte,
 * without an image library.
 */
#include "tests/terrain/TileFixtures.h"

#include <fstream>
#include <iterator>

#include "terrain/textures/MipFile.h"

namespace terraintest {

uint8_t classColour(char letter) {
  // Water in a blue of the game's palette, which the palettes of the night
  // and of dusk darken as they do the scene.
  switch (letter) {
    case 'w': return 66;
    case 's': return 20;
    case 'v': return 30;
    case 'r': return 40;
    default: return 50;
  }
}

const uint8_t* fixtureColourTable() {
  // The table is static and refilled with the same values on each call, so the pointer stays
  // usable after the return.
  static uint8_t table[1024];
  for (int k = 0; k < 256; ++k) {
    table[4 * k] = uint8_t(k);                   // blue
    table[4 * k + 1] = uint8_t((k * 7) & 0xFF);  // green
    table[4 * k + 2] = uint8_t(255 - k);         // red
    table[4 * k + 3] = 0;
  }
  return table;
}

std::vector<uint8_t> tileFile(const std::string& name, int n) {
  terrain::MipDescription d;
  terrain::mipPrepare(d, n, n, 0, -1);
  std::vector<uint8_t> file(terrain::mipFileSize(d));
  terrain::mipWrite(d, file.data(), fixtureColourTable());
  for (int level = 0; level <= d.reducedLevels; ++level) {
    const int side = n >> level;
    std::vector<uint8_t> texels(size_t(side) * size_t(side));
    for (int r = 0; r < side; ++r)
      for (int c = 0; c < side; ++c) {
        const bool highX = c >= side / 2, highY = r >= side / 2;
        // Rows count upwards in y, so r = 0, c = 0 is quarter 2 and shows name[2]. The name needs
        // at least four letters.
        const int quarter = highY ? (highX ? 1 : 0) : (highX ? 3 : 2);
        texels[size_t(r) * side + size_t(c)] = classColour(name[size_t(quarter)]);
      }
    terrain::mipStoreLevel(d, level, texels.data(), file.data() + terrain::kMipPixelOffset);
  }
  return file;
}

void writeTiles(const std::string& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) writeBytes(folder + "/" + name + ".bmp", tileFile(name));
}

std::vector<uint8_t> heightBitmap(const std::function<uint8_t(int, int)>& value) {
  constexpr int kSide = 128;
  // The 54 bytes are a 14-byte file header and a 40-byte info header. A row takes 128 x 3 = 384
  // bytes, a multiple of 4, so it needs no padding.
  std::vector<uint8_t> file(54 + kSide * kSide * 3, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) file[at + size_t(k)] = uint8_t(v >> (8 * k));
  };
  file[0] = 'B', file[1] = 'M';
  put32(2, uint32_t(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, kSide);
  put32(22, kSide);
  file[26] = 1;
  file[28] = 24;
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) file[54 + (size_t(j) * kSide + size_t(i)) * 3] = value(i, j);
  return file;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace terraintest
