#include "tools/reliefgen/HeightFiles.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

namespace reliefgen {

namespace {

constexpr int kGridSamples = kCellsPerGrid + 1;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool writePng(const std::string& path, const std::vector<uint16_t>& samples, int side) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // PNG keeps its samples big-endian.
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (size_t k = 0; k < samples.size(); ++k) {
    bytes[2 * k] = uint8_t(samples[k] >> 8);
    bytes[2 * k + 1] = uint8_t(samples[k]);
  }
  std::vector<png_bytep> rows(static_cast<size_t>(side));
  for (int r = 0; r < side; ++r) rows[size_t(r)] = bytes.data() + size_t(r) * size_t(side) * 2;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), 16, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
}

void put32(uint8_t* p, uint32_t v) {
  for (int b = 0; b < 4; ++b) p[b] = uint8_t(v >> (8 * b));
}

uint8_t quadrantBlue(double metres, bool water) {
  if (water) return 0;
  const long blue = std::lround(metres / kQuadrantHeightStep);
  return uint8_t(blue < 1 ? 1 : (blue > 255 ? 255 : blue));
}

}  // namespace

double quadrantHeight(double metres) {
  return std::trunc(quadrantBlue(metres, metres <= 0) * kQuadrantHeightStep);
}

bool writeGridPngs(const TheatreRaster& raster, const std::string& stem, std::string& error) {
  const int gridsEast = (raster.width - 1) / kCellsPerGrid;
  const int gridsNorth = (raster.height - 1) / kCellsPerGrid;
  std::vector<uint16_t> samples(size_t(kGridSamples) * kGridSamples);
  for (int gj = 0; gj < gridsNorth; ++gj) {
    for (int gi = 0; gi < gridsEast; ++gi) {
      for (int row = 0; row < kGridSamples; ++row)
        for (int column = 0; column < kGridSamples; ++column)
          samples[size_t(row) * kGridSamples + size_t(column)] =
              uint16_t(raster.heights[raster.index(gi * kCellsPerGrid + column,
                                                   gj * kCellsPerGrid + (kCellsPerGrid - row))]);
      const std::string path = stem + "_" + std::to_string(gi) + "_" + std::to_string(gj) + ".png";
      if (!writePng(path, samples, kGridSamples)) {
        error = "cannot write " + path;
        return false;
      }
    }
  }
  return true;
}

bool writeQuadrantBitmaps(const TheatreRaster& raster, const std::string& stem,
                          std::string& error) {
  struct Quadrant {
    const char* name;
    int gi, gj;
  };
  constexpr Quadrant kQuadrants[] = {{"NE", 1, 1}, {"NW", 0, 1}, {"SE", 1, 0}, {"SW", 0, 0}};
  constexpr uint32_t kHeaderBytes = 54;
  constexpr uint32_t kPixelBytes = kCellsPerGrid * kCellsPerGrid * 3;
  for (const Quadrant& q : kQuadrants) {
    std::vector<uint8_t> file(kHeaderBytes + kPixelBytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(&file[2], uint32_t(file.size()));
    put32(&file[10], kHeaderBytes);
    put32(&file[14], 40);
    put32(&file[18], kCellsPerGrid);
    put32(&file[22], kCellsPerGrid);
    file[26] = 1;
    file[28] = 24;
    uint8_t* pixel = &file[kHeaderBytes];
    for (int j = 0; j < kCellsPerGrid; ++j) {
      for (int i = 0; i < kCellsPerGrid; ++i, pixel += 3) {
        const size_t k = raster.index(q.gi * kCellsPerGrid + i, q.gj * kCellsPerGrid + j);
        pixel[0] = pixel[1] = pixel[2] = quadrantBlue(raster.heights[k], raster.water[k] != 0);
      }
    }
    const std::string path = stem + "_" + q.name + ".bmp";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (!out.flush()) {
      error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

bool writePlaceTable(const std::vector<PlacedPlace>& places, const std::string& path,
                     std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "# name, kind, metres east and north of the theatre's south-west corner, height in "
         "metres\n";
  for (const PlacedPlace& p : places) {
    char line[256];
    std::snprintf(line, sizeof line, "\"%s\" %s %.0f %.0f %.0f\n", p.place->name.c_str(),
                  placeKindName(p.place->kind), p.east, p.north, p.height);
    out << line;
  }
  if (!out.flush()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace reliefgen
