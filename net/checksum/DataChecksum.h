#pragma once
// The data-consistency value a client sends when its aircraft enters a
// network game: the checksum of a 66-word block holding the checksums of
// the 64 data files of the table below (0 for a missing one), the player id
// mixed with the shared constant, and the checksum of the program's file.

#include <cstdint>
#include <string>

inline constexpr int kChecksumFileSlots = 64;
inline constexpr int kConsistencyWords = 66;

// The checksum of the running program's file; 0 when it cannot be read.
uint32_t checksumExecutable();
// The checksum of a data file as the loaders find it; 0 when not found.
uint32_t checksumDataFile(const char* name);
// The name of each slot's file; empty for an unused slot.
std::string checksumFileName(int slot);
// Fills the block for the player and returns its checksum.
uint32_t computeDataChecksum(int16_t playerId, uint32_t block[kConsistencyWords] = nullptr);
