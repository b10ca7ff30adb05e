#include "world/missiongen/SpawnerConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Ini.h"
#include "world/missiongen/SpawnGrid.h"

namespace {

constexpr const char* kLevelKeys[kMissionLevels] = {"ATTACK", "DEFEND", "STATIC", "WITHDRAWAL",
                                                    "ADVANCE"};
// Roles 0, 1, 2, 4 and 5; role 3 has no key.
constexpr struct {
  int role;
  const char* key;
} kFormationKeys[] = {
    {0, "FormBomber"}, {1, "FormFighter"}, {2, "FormJabo"}, {4, "FormRecon"}, {5, "FormTransport"}};
constexpr int kCompositionValues = 10;

}  // namespace

void readCommaList(const std::string& text, int32_t* out, int count) {
  const char* p = text.c_str();
  for (int i = 0; i < count; ++i) {
    out[i] = 0;
    if (*p == '\0') continue;
    char* end = nullptr;
    const long value = std::strtol(p, &end, 10);
    if (end != p) out[i] = int32_t(value);
    while (*end != '\0' && *end != ',') ++end;
    p = *end == ',' ? end + 1 : end;
  }
}

void SpawnerConfig::load(const std::string& file) {
  char key[32];
  for (int level = 0; level < kMissionLevels; ++level)
    for (int n = 0; n < kCompositions; ++n) {
      std::snprintf(key, sizeof key, "%s_GTYPE_%d", kLevelKeys[level], n + 1);
      readCommaList(plat::readIniString(file, "SPAWNERS", key, "0,0,0,0,0,0"),
                    spawnerWeights[level][n], kCellKinds);
    }
  for (int n = 0; n < kCompositions; ++n) {
    std::snprintf(key, sizeof key, "AERIAL_COMP_%02d", n + 1);
    int32_t values[kCompositionValues];
    readCommaList(plat::readIniString(file, "AERIAL_COMP", key, ""), values, kCompositionValues);
    compositionFlags[n] = 0;
    for (int32_t v : values)
      if (v > 0 && v < 32) compositionFlags[n] |= 1u << v;
  }
  for (const auto& f : kFormationKeys)
    readCommaList(plat::readIniString(file, "FORMATION_COMP", f.key, ""), formationWeights[f.role],
                  9);
  refuseUndrawableWeights();
}

void SpawnerConfig::refuseUndrawableWeights() {
  // Weights no draw can be made from (a negative one, or a sum past an int)
  // are refused whole: what they choose among is never drawn.
  int32_t column[kCompositions];
  for (auto& level : spawnerWeights)
    for (int kind = 0; kind < kCellKinds; ++kind) {
      for (int n = 0; n < kCompositions; ++n) column[n] = level[n][kind];
      if (drawableWeights(column, kCompositions)) continue;
      for (int n = 0; n < kCompositions; ++n) level[n][kind] = 0;
    }
  for (auto& weights : formationWeights)
    if (!drawableWeights(weights, 9)) std::fill(std::begin(weights), std::end(weights), 0);
}

int SpawnerConfig::pickComposition(int missionLevel, int cellKind) const {
  if (missionLevel < 0 || missionLevel >= kMissionLevels) missionLevel = 0;
  int32_t weights[kCompositions];
  for (int n = 0; n < kCompositions; ++n) weights[n] = spawnerWeights[missionLevel][n][cellKind];
  return weightedPick(weights, kCompositions);
}
