#pragma once
// Writes a small uncompressed AVI (24-bit frames) for the video tests: frame
// n is filled with the colour colourOf(n).

#include <cstdint>
#include <fstream>
#include <string>

namespace testsupport {

inline uint32_t tinyAviColourOf(int frame) {
  static const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
  return colours[frame % 6];
}

inline std::string tinyAviBytes(int width, int height, int frames, int framesPerSecond) {
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [](std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  };
  auto chunk = [&](const char* id, const std::string& body) {
    std::string c(id, 4);
    u32(c, static_cast<uint32_t>(body.size()));
    c += body;
    if (body.size() & 1) c += '\0';
    return c;
  };
  auto list = [&](const char* type, const std::string& body) {
    return chunk("LIST", std::string(type, 4) + body);
  };
  const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t frameBytes = row * height;

  std::string avih;
  u32(avih, 1000000 / framesPerSecond);
  u32(avih, frameBytes * framesPerSecond);
  u32(avih, 0);
  u32(avih, 0x10);  // has an index
  u32(avih, frames);
  u32(avih, 0);
  u32(avih, 1);
  u32(avih, frameBytes);
  u32(avih, width);
  u32(avih, height);
  for (int i = 0; i < 4; ++i) u32(avih, 0);

  std::string strh = "vidsDIB ";
  u32(strh, 0);
  u16(strh, 0);
  u16(strh, 0);
  u32(strh, 0);
  u32(strh, 1);
  u32(strh, framesPerSecond);
  u32(strh, 0);
  u32(strh, frames);
  u32(strh, frameBytes);
  u32(strh, 0xFFFFFFFFu);
  u32(strh, 0);
  u16(strh, 0);
  u16(strh, 0);
  u16(strh, static_cast<uint16_t>(width));
  u16(strh, static_cast<uint16_t>(height));

  std::string strf;
  u32(strf, 40);
  u32(strf, width);
  u32(strf, height);
  u16(strf, 1);
  u16(strf, 24);
  u32(strf, 0);
  u32(strf, frameBytes);
  for (int i = 0; i < 4; ++i) u32(strf, 0);

  std::string movi, index;
  uint32_t offset = 4;
  for (int f = 0; f < frames; ++f) {
    uint32_t c = tinyAviColourOf(f);
    std::string pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        pixels += static_cast<char>(c & 0xFF);          // blue
        pixels += static_cast<char>((c >> 8) & 0xFF);   // green
        pixels += static_cast<char>((c >> 16) & 0xFF);  // red
      }
      pixels.resize(pixels.size() + (row - width * 3), '\0');
    }
    std::string frameChunk = chunk("00db", pixels);
    index += "00db";
    u32(index, 0x10);
    u32(index, offset);
    u32(index, frameBytes);
    offset += static_cast<uint32_t>(frameChunk.size());
    movi += frameChunk;
  }
  std::string hdrl =
      list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
  std::string body = "AVI " + hdrl + list("movi", movi) + chunk("idx1", index);
  std::string file = "RIFF";
  u32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

inline bool writeTinyAvi(const std::string& path, int width, int height, int frames,
                         int framesPerSecond) {
  std::ofstream out(path, std::ios::binary);
  std::string bytes = tinyAviBytes(width, height, frames, framesPerSecond);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace testsupport
