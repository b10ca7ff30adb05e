#pragma once
// The game's resource manager and what the start and quit rooms load into
// it: the search path and the game volumes. It sits beside the game object
// until the game object holds it itself.

#include "Core/code/ResourceManager.h"

#include "services/sound/SfxWave.h"

ResourceManager& gameResources();

// The game volumes of the resource manager, in the order they are added
// (and removed).
inline constexpr const char* kGameVolumes[] = {"terrdemo.vol", "entities.vol", "effects.vol",
                                               "cockpits.vol", "building.vol", "simsound.vol"};
inline constexpr const char kGameSearchPath[] = ".\\Data;.\\Data\\Multi;.\\Data\\simpatch";

// The lookup's volume slots, in the order they are opened.
struct SlotVolume {
  int slot;
  const char* name;
};
inline constexpr SlotVolume kSlotVolumes[] = {{3, "data\\lowres.vol"},
                                              {6, "data\\gv.vol"},
                                              {4, "data\\multi\\gvmmulti.vol"},
                                              {5, "data\\multi\\gvmulti.vol"},
                                              {0, "data\\gvtest.vol"}};

void openSlotVolumes();  // those present; the lookup's shutdown closes them
void addGameVolumes();   // sets the search path first
void removeGameVolumes();

// Wave files by name from the resource manager. The bytes belong to the
// manager: the sound must stop before the volume that holds them goes.
Sfx::SoundBytesSource gameResourceSoundSource();
