#include "gfx/GFXPalette.h"

#include <cstdlib>
#include <cstring>

#include "Core/code/FileRStream.h"
#include "gfx/GFXReadNew.h"

namespace {

uint32_t gPaletteCounter = 0;

constexpr uint32_t kDefaultMask[8] = {0x003FFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                      0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFC00};

void clearTablePointers(GFXPaletteRecord& record) {
  record.shadeTable = record.hazeTable = record.blendTable = record.remapTable = nullptr;
  record.redTable = record.greenTable = record.blueTable = record.alphaTable = nullptr;
}

// Assigns the remap and float tables of one record at `at`; returns the end.
uint8_t* placeRemapAndFloats(GFXPaletteRecord& record, uint8_t* at) {
  record.remapTable = at;
  at += 256;
  record.redTable = reinterpret_cast<float*>(at);
  record.greenTable = reinterpret_cast<float*>(at + 1024);
  record.blueTable = reinterpret_cast<float*>(at + 2048);
  record.alphaTable = reinterpret_cast<float*>(at + 3072);
  return at + 4096;
}

}  // namespace

GFXPalette::GFXPalette() : allowedMask(8) {
  std::memset(records, 0, sizeof records);
  allowedMask.setSize(8);
  if (allowedMask.count() == 8) std::memcpy(allowedMask.data(), kDefaultMask, sizeof kDefaultMask);
  changeStamp = ++gPaletteCounter;
}

GFXPalette::~GFXPalette() {
  freeTables();
  freeAuxTable();
}

void GFXPalette::freeTables() {
  std::free(tableAllocation);
  tableAllocation = tableStart = nullptr;
  for (GFXPaletteRecord& record : records) clearTablePointers(record);
}

void GFXPalette::reset() {
  freeTables();
  freeAuxTable();
  std::memset(records, 0, sizeof records);
  version = 0x300;
  entryCount = 256;
  recordCount = 1;
  shadeShift = hazeLevels = shadeLevels = hazeColourIndex = 0;
  auxWords[0] = auxWords[1] = 0;
  if (allowedMask.count() == 8) std::memcpy(allowedMask.data(), kDefaultMask, sizeof kDefaultMask);
}

GFXPalette* GFXPalette::load(StreamIO* stream, uint32_t flags) {
  return readNewGraphicsObject<GFXPalette>(stream, flags);
}

GFXPalette* GFXPalette::loadFile(const char* name) {
  FileRStream stream;
  if (!stream.open(name)) return nullptr;
  return load(&stream, 0);
}

GFXPalette* GFXPalette::createFromEntries(const GFXPaletteEntry* entries) {
  GFXPalette* palette = new GFXPalette;
  palette->setEntries(entries);
  return palette;
}

GFXPalette* GFXPalette::createFromRGBQuads(const uint8_t* quads) {
  GFXPalette* palette = new GFXPalette;
  palette->fromRGBQuads(quads);
  return palette;
}

void GFXPalette::setEntries(const GFXPaletteEntry* entries) {
  std::memmove(records[0].colours, entries, size_t(entryCount) * 4);
  touch();
}

uint32_t GFXPalette::getEntries(GFXPaletteEntry* out) const {
  std::memcpy(out, records[0].colours, size_t(entryCount) * 4);
  return uint32_t(entryCount) * 4;
}

void GFXPalette::fromRGBQuads(const uint8_t* quads) {
  GFXPaletteEntry* colours = records[0].colours;
  for (int i = 0; i < 256; ++i) {
    const uint8_t blue = quads[4 * i], green = quads[4 * i + 1], red = quads[4 * i + 2];
    colours[i] = {red, green, blue, 4};  // PC_NOCOLLAPSE
  }
  touch();
}

void GFXPalette::toRGBQuads(uint8_t* out) const {
  const GFXPaletteEntry* colours = records[0].colours;
  for (int i = 0; i < 256; ++i) {
    out[4 * i] = colours[i].blue;
    out[4 * i + 1] = colours[i].green;
    out[4 * i + 2] = colours[i].red;
    out[4 * i + 3] = 0;
  }
}

void GFXPalette::setStandardColours() {
  static constexpr uint8_t kLow[8][3] = {{0, 0, 0},     {128, 0, 0},    {0, 128, 0},
                                         {128, 128, 0}, {0, 0, 128},    {128, 0, 128},
                                         {0, 128, 128}, {192, 192, 192}};
  static constexpr uint8_t kHigh[8][3] = {{128, 128, 128}, {255, 0, 0},    {0, 255, 0},
                                          {255, 255, 0},   {0, 0, 255},    {255, 0, 255},
                                          {0, 255, 255},   {255, 255, 255}};
  GFXPaletteEntry* colours = records[0].colours;
  for (int i = 0; i < 8; ++i) {
    colours[i].red = kLow[i][0];
    colours[i].green = kLow[i][1];
    colours[i].blue = kLow[i][2];
    colours[248 + i].red = kHigh[i][0];
    colours[248 + i].green = kHigh[i][1];
    colours[248 + i].blue = kHigh[i][2];
  }
}

bool GFXPalette::isAllowed(int index) const {
  if (index < 0 || index > 255 || allowedMask.count() != 8) return false;
  return (allowedMask.data()[index / 32] & (0x80000000u >> (index % 32))) != 0;
}

void GFXPalette::setAllowed(int index, bool allowed) {
  if (index < 0 || index > 255 || allowedMask.count() != 8) return;
  const uint32_t bit = 0x80000000u >> (index % 32);
  uint32_t& word = allowedMask.data()[index / 32];
  word = allowed ? (word | bit) : (word & ~bit);
}

int GFXPalette::findClosest(int red, int green, int blue) const {
  const GFXPaletteEntry* colours = records[0].colours;
  auto distance = [&](int i) {
    const int dr = red - colours[i].red, dg = green - colours[i].green, db = blue - colours[i].blue;
    return dr * dr + dg * dg + db * db;
  };
  int best = 255;
  int bestDistance = 0x1000000;
  for (int i = 0; i < 256; ++i) {
    if (!isAllowed(i)) continue;
    const int d = distance(i);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  // Index 0 (black) wins when it is strictly nearer, allowed or not.
  return distance(0) < bestDistance ? 0 : best;
}

void GFXPalette::touch() {
  ++changeStamp;
  ++gPaletteCounter;
}

int GFXPalette::allocAuxTable() {
  freeAuxTable();
  auxTable = static_cast<uint8_t*>(std::calloc(1024, 1));
  return 0;
}

void GFXPalette::freeAuxTable() {
  std::free(auxTable);
  auxTable = nullptr;
}

const GFXPaletteRecord* GFXPalette::findRecord(uint32_t id) const {
  for (int i = 0; i < recordCount && i < kMaxRecords; ++i) {
    if (records[i].id == id) return &records[i];
  }
  return nullptr;
}

uint64_t GFXPalette::storedTableBytes() const {
  uint64_t bytes = 0;
  const uint64_t shadeBytes = (uint64_t(hazeLevels) + 1) * shadeLevels * 256;
  for (int i = 0; i < recordCount; ++i) {
    const uint32_t type = records[i].type;
    if (type == GFXPaletteRecord::Shaded)
      bytes += shadeBytes + kRemapAndFloatBytes;
    else if (GFXPaletteRecord::isBlended(type))
      bytes += kBlendBytes + kRemapAndFloatBytes;
    else if (type == GFXPaletteRecord::Plain)
      bytes += kRemapAndFloatBytes;
  }
  return bytes;
}

bool GFXPalette::layoutTables() {
  freeTables();
  if (recordCount < 1 || recordCount > kMaxRecords || shadeShift > kMaxShadeShift ||
      hazeLevels > kMaxHazeLevels) {
    return false;
  }
  shadeLevels = 1u << shadeShift;
  const uint64_t bytes = storedTableBytes();
  const uint64_t alignment = uint64_t(shadeLevels) * 256;
  tableAllocation = static_cast<uint8_t*>(std::calloc(size_t(bytes + alignment), 1));
  if (tableAllocation == nullptr) return false;
  const uintptr_t base = reinterpret_cast<uintptr_t>(tableAllocation);
  tableStart = tableAllocation + (alignment - base % alignment) % alignment;

  // Shade and haze, or blend, tables first, then remap and floats of the
  // shaded and blended records, then those of the plain records.
  uint8_t* at = tableStart;
  const size_t shadeBytes = size_t(hazeLevels) * shadeLevels * 256;
  for (int i = 0; i < recordCount; ++i) {
    GFXPaletteRecord& record = records[i];
    if (record.type == GFXPaletteRecord::Shaded) {
      record.shadeTable = at;
      record.hazeTable = at + shadeBytes;
      at += shadeBytes + size_t(shadeLevels) * 256;
    } else if (GFXPaletteRecord::isBlended(record.type)) {
      record.blendTable = at;
      at += kBlendBytes;
    }
  }
  for (int i = 0; i < recordCount; ++i) {
    if (records[i].type == GFXPaletteRecord::Shaded ||
        GFXPaletteRecord::isBlended(records[i].type)) {
      at = placeRemapAndFloats(records[i], at);
    }
  }
  for (int i = 0; i < recordCount; ++i) {
    if (records[i].type == GFXPaletteRecord::Plain) at = placeRemapAndFloats(records[i], at);
  }
  computePlainTables();
  return true;
}

void GFXPalette::computePlainTables() {
  for (int i = 0; i < recordCount; ++i) {
    GFXPaletteRecord& record = records[i];
    if (record.type != GFXPaletteRecord::Plain || record.remapTable == nullptr) continue;
    for (int c = 0; c < 256; ++c) {
      record.remapTable[c] = uint8_t(c);
      record.redTable[c] = float(record.colours[c].red) * (1.0f / 255.0f);
      record.greenTable[c] = float(record.colours[c].green) * (1.0f / 255.0f);
      record.blueTable[c] = float(record.colours[c].blue) * (1.0f / 255.0f);
      record.alphaTable[c] = 1.0f;
    }
  }
}
