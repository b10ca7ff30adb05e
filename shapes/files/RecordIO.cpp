#include "shapes/files/RecordIO.h"

#include <bit>

#include "Core/code/Point.h"

namespace QZ {

bool readRecordBytes(StreamIO& stream, uint32_t count, uint32_t recordSize,
                     std::vector<uint8_t>& out) {
  constexpr uint64_t kChunk = 1 << 16;
  const uint64_t total = uint64_t(count) * recordSize;
  out.clear();
  while (out.size() < total) {
    const uint64_t step = total - out.size() < kChunk ? total - out.size() : kChunk;
    const size_t at = out.size();
    out.resize(at + step);
    if (!stream.read(uint32_t(step), out.data() + at)) return false;
  }
  return true;
}

bool readF32(StreamIO& stream, float* out) {
  uint32_t bits = 0;
  if (!stream.readU32(&bits)) return false;
  *out = std::bit_cast<float>(bits);
  return true;
}

bool writeF32(StreamIO& stream, float value) {
  return stream.writeU32(std::bit_cast<uint32_t>(value));
}

bool readPoint(StreamIO& stream, Point3F* out) {
  return readF32(stream, &out->x) && readF32(stream, &out->y) && readF32(stream, &out->z);
}

bool writePoint(StreamIO& stream, const Point3F& p) {
  return writeF32(stream, p.x) && writeF32(stream, p.y) && writeF32(stream, p.z);
}

}  // namespace QZ
