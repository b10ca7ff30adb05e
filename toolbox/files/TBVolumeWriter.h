#pragma once
// Packed volumes written and read whole, for the data tools: the writer
// chooses weights and key positions under which no two member names hash
// alike, since a lookup only ever sees the first entry of a hash.

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/files/TBVolumeFormat.h"

struct TBVolumeMember {
  std::string name;  // the stored name: a last component, at most the field's width
  std::vector<uint8_t> data;
};

struct TBVolumeContents {
  int16_t version = kTBVolumeNewestVersion;
  TBVolumeHashKeys keys;
  std::vector<TBVolumeMember> members;  // in directory order
};

// Weights and key positions under which every name hashes apart. False
// (with the reason) when two names are alike or no choice separates them.
bool TBChooseVolumeKeys(const std::vector<std::string>& names, TBVolumeHashKeys* keys,
                        std::string* error);

// The volume file's bytes, with keys chosen for the members' names.
bool TBBuildVolume(const std::vector<TBVolumeMember>& members, int16_t version,
                   std::vector<uint8_t>* bytes, std::string* error);

// The bytes replace `path` atomically.
bool TBWriteVolume(const std::string& path, const std::vector<TBVolumeMember>& members,
                   int16_t version, std::string* error);

// Parses a whole volume file, checking every count, offset and length
// against the bytes there are.
bool TBParseVolume(const uint8_t* bytes, size_t size, TBVolumeContents* contents,
                   std::string* error);
bool TBReadVolume(const std::string& path, TBVolumeContents* contents, std::string* error);
