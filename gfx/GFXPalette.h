#pragma once
// The colour table of the 8-bit renderer and of palettized bitmaps: up to 16
// palette records, each with 256 colours and, by type, the shade, haze,
// blend, remap and float tables the renderers use to shade and blend in
// palette space; the mask of colours that colour matching may choose; the
// haze colour; and a change stamp by which caches notice new colours.
//
// Files: "PL98" (every table), RIFF "PAL " (colours only) and the older
// "PPAL" (read only).

#include <cstdint>

#include "Core/code/Vector.h"

class StreamIO;

// Windows PALETTEENTRY layout.
struct GFXPaletteEntry {
  uint8_t red, green, blue, flags;
};

struct GFXPaletteRecord {
  enum Type : uint32_t { Plain = 0, Shaded = 1, Blended = 2, Blended6 = 6, Blended8 = 8 };

  GFXPaletteEntry colours[256];
  uint8_t* shadeTable;  // type 1: haze levels x shade levels x 256, [haze][shade][colour]
  uint8_t* hazeTable;   // type 1: shade levels x 256, right after the shade table
  uint8_t* blendTable;  // types 2, 6, 8: [source x 256 + destination]
  uint8_t* remapTable;  // 256: the index each colour index is drawn as
  float* redTable;      // 256 each: the colour's components 0 to 1
  float* greenTable;
  float* blueTable;
  float* alphaTable;
  uint32_t id;    // a bitmap's palette id selects the record with this id
  uint32_t type;  // Type; other values carry no tables

  static bool isBlended(uint32_t type) {
    return type == Blended || type == Blended6 || type == Blended8;
  }
  // Types whose tables are stored (type 0's are computed but stored too).
  static bool hasTables(uint32_t type) {
    return type == Plain || type == Shaded || isBlended(type);
  }
};

class GFXPalette {
 public:
  static constexpr int kMaxRecords = 16;
  static constexpr uint32_t kWriteRiff = 0x80000000u;              // write flag: the RIFF form
  static constexpr uint32_t kRemapAndFloatBytes = 256 + 4 * 1024;  // 4352
  static constexpr uint32_t kBlendBytes = 256 * 256;
  // Limits of what a file may ask for (the tables grow with 2^shift x haze levels).
  static constexpr uint32_t kMaxShadeShift = 8;
  static constexpr uint32_t kMaxHazeLevels = 32;

  GFXPalette();
  ~GFXPalette();
  GFXPalette(const GFXPalette&) = delete;
  GFXPalette& operator=(const GFXPalette&) = delete;

  static GFXPalette* load(StreamIO* stream, uint32_t flags);  // null when the read fails
  static GFXPalette* loadFile(const char* name);
  bool read(StreamIO* stream, uint32_t flags);
  // The RIFF form after its tag and size were read (a bitmap's embedded palette).
  bool readRiffBody(StreamIO* stream, uint32_t riffSize);
  bool write(StreamIO* stream, uint32_t flags) const;  // "PL98", or RIFF with kWriteRiff
  bool writeFile(const char* name, uint32_t flags) const;

  static GFXPalette* createFromEntries(const GFXPaletteEntry* entries);  // 256 entries
  static GFXPalette* createFromRGBQuads(const uint8_t* quads);           // 256 x {b, g, r, x}
  void setEntries(const GFXPaletteEntry* entries);  // entry count entries into record 0
  uint32_t getEntries(GFXPaletteEntry* out) const;  // bytes copied
  void fromRGBQuads(const uint8_t* quads);          // 256; may be the colours themselves
  void toRGBQuads(uint8_t* out) const;              // 256 x {b, g, r, 0}
  void setStandardColours();

  bool isAllowed(int index) const;
  void setAllowed(int index, bool allowed);
  int findClosest(int red, int green, int blue) const;
  void touch();

  int allocAuxTable();
  void freeAuxTable();

  // For building palettes in memory: lays out the tables of every record by
  // its type (shade levels, haze levels and record count set first) in one
  // fresh zeroed allocation, and computes the plain records' tables. False
  // when the allocation fails or the layout is out of the limits above.
  bool layoutTables();
  // The plain records' remap (identity) and float tables from their colours.
  void computePlainTables();
  // Bytes of the stored table block of the current records.
  uint64_t storedTableBytes() const;
  // The record with that id, or null.
  const GFXPaletteRecord* findRecord(uint32_t id) const;

  uint16_t version = 0x300;
  uint16_t entryCount = 256;
  GFXPaletteRecord records[kMaxRecords];
  int32_t recordCount = 1;
  uint32_t shadeShift = 0;
  uint32_t hazeLevels = 0;
  uint32_t shadeLevels = 0;
  uint8_t* tableStart = nullptr;
  uint8_t* tableAllocation = nullptr;
  uint32_t hazeColourIndex = 0;
  Vector<uint32_t> allowedMask;  // 8 words; bit 0x80000000 >> (i % 32) of word i / 32
  uint32_t changeStamp;
  uint8_t* auxTable = nullptr;  // 1024 bytes, kept and stored only
  uint32_t auxWords[2] = {0, 0};

 private:
  void reset();  // back to a new palette's state, keeping the stamp
  void freeTables();
  bool readRiff(StreamIO* stream);
  bool readPpal(StreamIO* stream);
  bool readPl98(StreamIO* stream);
  bool writeRiff(StreamIO* stream) const;
  bool writePl98(StreamIO* stream) const;
};

// One owned palette, loaded by name through the game's file lookup: the
// game object's and the sky's.
class GFXPaletteHolder {
 public:
  GFXPaletteHolder() = default;
  ~GFXPaletteHolder() { release(); }
  GFXPaletteHolder(const GFXPaletteHolder&) = delete;
  GFXPaletteHolder& operator=(const GFXPaletteHolder&) = delete;

  void load(const char* name);  // releases first; holds null when the name cannot be loaded
  void release();
  void swap(GFXPaletteHolder& other) {
    GFXPalette* held = palette_;
    palette_ = other.palette_;
    other.palette_ = held;
  }
  GFXPalette* get() const { return palette_; }

 private:
  GFXPalette* palette_ = nullptr;
};
