// The board's texture memory: an address space per unit in which each
// download lies at its address and drops whatever it overlaps. Indexed
// formats stay indices (one or two bytes a texel); 4-4-4-4 texels become
// 8-bit components.

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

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
  glBindTexture(GL_TEXTURE_2D, t.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const auto* in = static_cast<const uint8_t*>(info.data);
  std::vector<uint8_t> rgba;
  // The data holds the levels one after another.
  for (int32_t level = 0; level < t.levels; ++level) {
    const int32_t w = std::max(1, t.width >> level), h = std::max(1, t.height >> level);
    const size_t texels = size_t(w) * size_t(h);
    if (info.format == glide::kFormatP8) {
      glTexImage2D(GL_TEXTURE_2D, level, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, in);
      in += texels;
    } else if (info.format == glide::kFormatAp88) {
      // Index in the low byte, alpha in the high one.
      glTexImage2D(GL_TEXTURE_2D, level, GL_RG8, w, h, 0, GL_RG, GL_UNSIGNED_BYTE, in);
      in += 2 * texels;
    } else {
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
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t.levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  u.memory[address] = t;
  if (u.hasSource && u.sourceAddress == address) u.source = &u.memory[address];
}

void downloadTable(int32_t tmu, const uint32_t* words) {
  // Waiting triangles draw with the textures as they were.
  flushDraws();
  forgetDrawState();
  if (tmu < 0 || tmu > 1 || words == nullptr) return;
  Unit& u = board().units[tmu];
  uint8_t rgba[256 * 4];
  for (int32_t i = 0; i < 256; ++i) {
    rgba[4 * i] = uint8_t(words[i] >> 16);
    rgba[4 * i + 1] = uint8_t(words[i] >> 8);
    rgba[4 * i + 2] = uint8_t(words[i]);
    rgba[4 * i + 3] = 255;
  }
  if (u.table == 0) glGenTextures(1, &u.table);
  glBindTexture(GL_TEXTURE_2D, u.table);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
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
    if (u.table != 0) glDeleteTextures(1, &u.table);
    u.table = 0;
  }
}

}  // namespace glidelayer
