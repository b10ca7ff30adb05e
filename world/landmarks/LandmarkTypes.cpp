#include "world/landmarks/LandmarkTypes.h"

namespace {

constexpr float kSevenMiles = 11265.408f;
constexpr float kTenMiles = 16093.44f;
constexpr float kFiveMiles = 8046.72f;
constexpr float kThreeMiles = 4828.032f;

struct TypeRow {
  const char* name;
  uint8_t type;
  float threshold[3];  // difficulty 0, 1, 2
};

// Searched in this order; the first row of the type counts.
constexpr TypeRow kTypeRows[] = {
    {"Bridge", kLandmarkBridge, {0.14f, 0.2f, 0.5f}},
    {"Factory", kLandmarkFactory, {0.1f, 0.14f, 0.2f}},
    {"Supply", kLandmarkSupply, {0.06f, 0.1f, 0.14f}},
    {"Aerodrome", kLandmarkAerodrome, {0.14f, 0.2f, 0.5f}},
    {"City", kLandmarkCity, {0.89f, 0.89f, 0.89f}},
    {"Railyard", kLandmarkRailyard, {0.06f, 0.1f, 0.14f}},
};

const TypeRow* rowOf(uint8_t type) {
  for (const TypeRow& row : kTypeRows)
    if (row.type == type) return &row;
  return nullptr;
}

}  // namespace

float landmarkActivationRangeSq(uint8_t type) {
  float range = 0.0f;
  switch (type) {
    case 0:
    case 3:
    case 6: range = kSevenMiles; break;
    case 1: range = kTenMiles; break;
    case 2:
    case 4:
    case 5:
    case 7:
    case 9: range = kFiveMiles; break;
    case 8: range = kThreeMiles; break;
    default: break;
  }
  return range * range;
}

float landmarkDestroyedThreshold(uint8_t type, uint32_t difficulty) {
  const TypeRow* row = rowOf(type);
  if (!row) return 0.0f;
  return row->threshold[difficulty < 2 ? difficulty : 2];
}

const char* landmarkTypeName(uint8_t type) {
  const TypeRow* row = rowOf(type);
  return row ? row->name : nullptr;
}
