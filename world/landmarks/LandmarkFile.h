#pragma once
// The records of a theatre's landmark file ("LndmrksX.dat", X the theatre
// digit): the table file header, then 63-byte packed records. A record's
// index in the file is kept, since the network game's target bits count
// the file's records, skipped ones included.

#include <cstdint>
#include <vector>

inline constexpr uint32_t kLandmarkRecordSize = 63;
inline constexpr uint32_t kLandmarkNameSize = 40;

struct LandmarkRecord {
  uint32_t fileIndex;  // from 0, in file order
  uint32_t id;
  uint8_t type;
  uint8_t variant;  // with class and type it names the object set
  uint8_t side;
  float x, y;          // metres
  float altitudeFeet;  // the file keeps feet
  float headingDeg;
  char name[kLandmarkNameSize + 1];  // at most 40 characters, always terminated
};

// The file name of a theatre: "LndmrksX.dat" with X = '0' + theatre.
void landmarkFileName(uint32_t theatre, char (&name)[16]);

// Decodes one packed record.
LandmarkRecord decodeLandmarkRecord(const uint8_t* bytes, uint32_t fileIndex);

// Reads the file through the resource search path: every record its header
// counts, as far as the file holds them. A file that does not open, or whose
// header does not fit it, gives no records (false).
bool readLandmarkFile(const char* name, std::vector<LandmarkRecord>& out);
