#include "terrain/render/GridRender.h"

#include <algorithm>

#include "terrain/grid/Grid.h"
#include "terrain/grid/GridSquare.h"
#include "terrain/render/TerrainRender.h"
#include "terrain/render/TerrainTexture.h"

int rampIndexOfHeight(float height) {
  int index = int(height * 0.15873f);  // 1 / 6.3
  return std::clamp(index, 0, 256);
}

void GridRender::useSquares(const GridSquare* squares, int m) {
  storeExponent_ = 0;
  marks_.clear();
  marked_.clear();
  if (!squares || (m != 4 && m != kFullStoreExponent)) return;
  storeExponent_ = m;
  int side = (1 << m) + 1;
  marks_.assign(size_t(side) * size_t(side), 0);
  int count = 1 << (2 * (m - 1));
  for (int k = 0; k < count; ++k) {
    const GridSquare& square = squares[k];
    if (!square.owner) continue;
    for (int point = 0; point < 9; ++point) {
      SamplePoint sample = square.owner->pointSample(square, point);
      setVertex(vertexIndex(sample.i, sample.j), square.owner->sampleWorld(sample),
                rampIndexOfHeight(sample.height));
    }
  }
}

int GridRender::vertexIndex(int px, int py) const {
  if (storeExponent_ == kFullStoreExponent) return 129 * py + px;
  if (storeExponent_ == 4 && px % 8 == 0 && py % 8 == 0) return 17 * (py / 8) + px / 8;
  return -1;
}

void GridRender::clearMarks() {
  for (const uint32_t k : marked_) marks_[k] = 0;
  marked_.clear();
}

const std::vector<uint32_t>& GridRender::markedInOrder() {
  std::sort(marked_.begin(), marked_.end());
  marked_.erase(std::unique(marked_.begin(), marked_.end()), marked_.end());
  return marked_;
}

int GridRender::drawSquare(const GridSquare& square) {
  TerrainTexture* textures = renderer_.textures();
  FanRecord* records = textures ? textures->selectSquareTexture(square) : nullptr;
  FanRecord local[kFanPoints];
  if (!records) records = local;
  // Fan positions 0 to 9 show the points 4, 0, 1, 2, 5, 8, 7, 6, 3, 0; the
  // midpoints at positions 2, 4, 6 and 8 may be left out.
  static constexpr int kFanPointOrder[kFanPoints] = {4, 0, 1, 2, 5, 8, 7, 6, 3, 0};
  FanRecord fan[kFanPoints];
  int count = 0;
  for (int position = 0; position < kFanPoints; ++position) {
    int point = kFanPointOrder[position];
    if ((point == 1 && square.omits(GridSquare::kOmitLower)) ||
        (point == 5 && square.omits(GridSquare::kOmitRight)) ||
        (point == 7 && square.omits(GridSquare::kOmitUpper)) ||
        (point == 3 && square.omits(GridSquare::kOmitLeft)))
      continue;
    SamplePoint sample = square.owner->pointSample(square, point);
    int vertex = vertexIndex(sample.i, sample.j);
    if (vertex < 0) return 0;  // a square finer than the store: nothing to draw
    fan[count] = records[position];
    fan[count].vertex = uint16_t(vertex);
    ++count;
  }
  drawFan(fan, count);
  return count - 2;
}
