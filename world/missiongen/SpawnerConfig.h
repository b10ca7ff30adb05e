#pragma once
// The aerial spawner's configuration: per mission level the weights of the
// 55 compositions in each kind of cell, each composition's groups, and per
// aircraft role the weights of the formation sizes. All zero until loaded.

#include <cstdint>
#include <string>

constexpr int kMissionLevels = 5;
constexpr int kCompositions = 55;
constexpr int kCellKinds = 6;
constexpr int kAircraftRoles = 6;

struct SpawnerConfig {
  int32_t spawnerWeights[kMissionLevels][kCompositions][kCellKinds] = {};
  uint32_t compositionFlags[kCompositions] = {};
  int32_t formationWeights[kAircraftRoles][9] = {};

  // Reads the INI file; keys that are missing leave zeros, and so do weights
  // that cannot be drawn from (drawableWeights).
  void load(const std::string& file);
  void refuseUndrawableWeights();
  // The composition (0 to 54) for a mission level and a cell kind.
  int pickComposition(int missionLevel, int cellKind) const;
};

// The integers of a comma list, any width each; missing ones read as 0.
void readCommaList(const std::string& text, int32_t* out, int count);
