// The board's texture memory: an address space per unit in which each
// download lies at its address and drops whatever it overlaps. Indexed
// formats keep their indices (one or two bytes a texel) and are drawn from
// their colours through the unit's table, made again when the texture is
// drawn with a table of other colours; 4-4-4-4 texels become 8-bit
// components.

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

#include "platform/glide/Board.h"

namespace glidelayer {

namespace {
struct Size {
  int32_t width, height;
};

// The texels of the largest level: the longer side 256 >> lod, the other
// shortened by the aspect (0 is 8:1 wide, 3 square, 6 1:8 tall).
Size levelSize(int32_t lod, int32_t aspect) {
  const int32_t longer = 256 >> std::clamp(lod, 0, 8);
  const int32_t shift = aspect - 3;
  Size s{longer, longer};
  if (shift < 0) s.height = std::max(1, longer >> -shift);
  if (shift > 0) s.width = std::max(1, longer >> shift);
  return s;
}

int32_t texelBytes(int32_t format) { return format == glide::kFormatP8 ? 1 : 2; }

bool knownFormat(int32_t format) {
  return format == glide::kFormatP8 || format == glide::kFormatAp88 ||
         format == glide::kFormatArgb4444;
}

bool indexed(int32_t format) { return format == glide::kFormatP8 || format == glide::kFormatAp88; }

void setLevelsAndFilters(int32_t levels) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The tables met so far, by number: a table downloaded again with the same
// colours gets its number again, so that textures keep their colours.
struct KnownTable {
  uint32_t number;
  std::array<uint8_t, 256 * 4> colours;
};
std::vector<KnownTable> knownTables;
uint32_t lastTableNumber = 0;
constexpr size_t kKnownTables = 32;

uint32_t numberOf(const std::array<uint8_t, 256 * 4>& colours) {
  for (const KnownTable& k : knownTables)
    if (k.colours == colours) return k.number;
  if (knownTables.size() == kKnownTables) knownTables.erase(knownTables.begin());
  knownTables.push_back({++lastTableNumber, colours});
  return lastTableNumber;
}
}  // namespace

uint32_t textureBytes(int32_t smallLod, int32_t largeLod, int32_t aspect, int32_t format) {
  uint32_t bytes = 0;
  for (int32_t lod = largeLod; lod <= smallLod && lod <= 8; ++lod) {
    const Size s = levelSize(lod, aspect);
    // Each level starts on an 8-byte boundary.
    bytes += (uint32_t(s.width * s.height * texelBytes(format)) + 7u) & ~7u;
  }
  return bytes;
}

void downloadMipMap(int32_t tmu, uint32_t address, const glide::GrTexInfo& info) {
  // Waiting triangles draw with the textures as they were.
  flushDraws();
  forgetDrawState();
  if (tmu < 0 || tmu > 1 || info.data == nullptr) return;
  if (!knownFormat(info.format)) {
    unsupported("texture format", info.format);
    return;
  }
  Unit& u = board().units[tmu];
  const uint32_t bytes = textureBytes(info.smallLod, info.largeLod, info.aspectRatio, info.format);
  // What the new texture overlaps is gone.
  for (auto it = u.memory.begin(); it != u.memory.end();) {
    if (it->first < address + bytes && address < it->first + it->second.bytes) {
      if (u.hasSource && u.sourceAddress == it->first) u.source = nullptr;
      glDeleteTextures(1, &it->second.name);
      it = u.memory.erase(it);
    } else {
      ++it;
    }
  }
  BoardTexture t;
  t.bytes = bytes;
  t.format = info.format;
  const Size top = levelSize(info.largeLod, info.aspectRatio);
  t.width = top.width;
  t.height = top.height;
  t.levels = std::clamp(info.smallLod - info.largeLod + 1, 1, 9);
  glGenTextures(1, &t.name);
  const auto* in = static_cast<const uint8_t*>(info.data);
  if (indexed(info.format)) {
    // Coloured when first drawn, through the table of that moment. The data
    // holds the levels one after another.
    size_t length = 0;
    for (int32_t level = 0; level < t.levels; ++level)
      length += size_t(std::max(1, t.width >> level)) * size_t(std::max(1, t.height >> level)) *
                size_t(texelBytes(info.format));
    t.indices.assign(in, in + length);
  } else {
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> rgba;
    // The data holds the levels one after another.
    for (int32_t level = 0; level < t.levels; ++level) {
      const int32_t w = std::max(1, t.width >> level), h = std::max(1, t.height >> level);
      const size_t texels = size_t(w) * size_t(h);
      rgba.resize(4 * texels);
      for (size_t i = 0; i < texels; ++i) {
        const uint16_t p = uint16_t(in[2 * i] | in[2 * i + 1] << 8);
        const uint8_t a = uint8_t(p >> 12), r = uint8_t(p >> 8 & 15), g = uint8_t(p >> 4 & 15),
                      b = uint8_t(p & 15);
        rgba[4 * i] = uint8_t(r * 17);
        rgba[4 * i + 1] = uint8_t(g * 17);
        rgba[4 * i + 2] = uint8_t(b * 17);
        rgba[4 * i + 3] = uint8_t(a * 17);
      }
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      in += 2 * texels;
    }
    setLevelsAndFilters(t.levels);
  }
  u.memory[address] = t;
  if (u.hasSource && u.sourceAddress == address) u.source = &u.memory[address];
}

void downloadTable(int32_t tmu, const uint32_t* words) {
  if (tmu < 0 || tmu > 1 || words == nullptr) return;
  Unit& u = board().units[tmu];
  for (int32_t i = 0; i < 256; ++i) {
    u.table[size_t(4 * i)] = uint8_t(words[i] >> 16);
    u.table[size_t(4 * i + 1)] = uint8_t(words[i] >> 8);
    u.table[size_t(4 * i + 2)] = uint8_t(words[i]);
    u.table[size_t(4 * i + 3)] = 255;
  }
  u.tableNumber = numberOf(u.table);
}

void colourSource(Unit& u) {
  BoardTexture* t = u.source;
  if (t == nullptr || !indexed(t->format) || t->coloursTable == u.tableNumber) return;
  // Waiting triangles draw with the colours as they were.
  flushDraws();
  forgetDrawState();
  const bool withAlpha = t->format == glide::kFormatAp88;
  const uint8_t* in = t->indices.data();
  std::vector<uint8_t> rgba;
  glBindTexture(GL_TEXTURE_2D, t->name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int32_t level = 0; level < t->levels; ++level) {
    const int32_t w = std::max(1, t->width >> level), h = std::max(1, t->height >> level);
    const size_t texels = size_t(w) * size_t(h);
    rgba.resize(4 * texels);
    // An 8-bit index; with alpha, the index in the low byte and alpha in the high one.
    for (size_t i = 0; i < texels; ++i) {
      const uint8_t index = withAlpha ? in[2 * i] : in[i];
      std::memcpy(&rgba[4 * i], &u.table[size_t(4 * index)], 4);
      if (withAlpha) rgba[4 * i + 3] = in[2 * i + 1];
    }
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    in += (withAlpha ? 2 : 1) * texels;
  }
  setLevelsAndFilters(t->levels);
  t->coloursTable = u.tableNumber;
}

void selectSource(int32_t tmu, uint32_t address) {
  if (tmu < 0 || tmu > 1) return;
  Unit& u = board().units[tmu];
  u.hasSource = true;
  u.sourceAddress = address;
  auto it = u.memory.find(address);
  u.source = it != u.memory.end() ? &it->second : nullptr;
}

void freeTextures() {
  // Waiting triangles draw with the textures as they were.
  flushDraws();
  forgetDrawState();
  for (Unit& u : board().units) {
    for (auto& [address, t] : u.memory) glDeleteTextures(1, &t.name);
    u.memory.clear();
    u.source = nullptr;
    u.hasSource = false;
  }
}

}  // namespace glidelayer
