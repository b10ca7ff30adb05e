#include "world/clouds/CloudDisc.h"

#include <algorithm>
#include <cmath>

namespace cloudDisc {

namespace {

constexpr float kQuarterPi = 0.7853982f;
constexpr float kHazePerUnit = 5.5555556e-5f;  // full haze at 18000
constexpr float kMaxHaze = 0.95f;
constexpr int kScrollPeriod = 1706;  // world units per texture scroll period
constexpr float kScrollScale = 0.0005859375f;

CloudDiscVertex gTable[kSectors * kRings * kCorners];
bool gBuilt = false;

// Radius step and angle of each corner, in order.
struct Corner {
  int outer;    // 0: inner radius, 1: outer
  int leading;  // 1: a + pi/4
};
constexpr Corner kCornerLayout[kCorners] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

CloudDiscVertex* record(int sector, int ring) {
  return &gTable[(sector * kRings + ring) * kCorners];
}

void buildGeometry() {
  for (int s = 0; s < kSectors; ++s)
    for (int k = 0; k < kRings; ++k)
      for (int c = 0; c < kCorners; ++c) {
        const float radius = kRingWidth * float(k + kCornerLayout[c].outer);
        const float angle = float(s) * kQuarterPi + float(kCornerLayout[c].leading) * kQuarterPi;
        CloudDiscVertex& v = record(s, k)[c];
        v.position.set(radius * std::cos(angle), radius * std::sin(angle), 0.0f);
        v.haze = hazeAt(v.position);
      }
}

void buildTextureCoords() {
  for (int s = 0; s < kSectors; ++s)
    for (int k = 0; k < kRings; ++k)
      for (int c = 0; c < kCorners; ++c) {
        const float factor = float(k + kCornerLayout[c].outer);
        const float angle = float(s) * kQuarterPi + float(kCornerLayout[c].leading) * kQuarterPi;
        CloudDiscVertex& v = record(s, k)[c];
        v.u = factor * std::cos(angle) + 0.5f;
        v.v = factor * std::sin(angle) + 0.5f;
      }
}

}  // namespace

const CloudDiscVertex* cell(int sector, int ring) { return record(sector, ring); }

void build() {
  buildGeometry();
  buildTextureCoords();
  gBuilt = true;
}

bool isBuilt() { return gBuilt; }
void invalidate() { gBuilt = false; }

float hazeAt(const Point3F& position) {
  return std::min(std::sqrt(position.x * position.x + position.y * position.y) * kHazePerUnit,
                  kMaxHaze);
}

float ringAlpha(int ring) { return std::clamp(1.0f - 0.125f * float(ring), 0.0f, 0.75f); }

void textureOffset(float viewX, float viewY, float* du, float* dv) {
  *du = float(int32_t(viewX) % kScrollPeriod) * kScrollScale;
  *dv = float(int32_t(viewY) % kScrollPeriod) * kScrollScale;
}

int cornerFor(int c, float viewZ, float altitude) { return viewZ >= altitude ? c : 3 - c; }

}  // namespace cloudDisc
