#pragma once
// Reading and writing arrays of fixed-size records. A count comes from the file, so the bytes are
// read in bounded chunks: a count beyond what the stream holds ends in a failed read (a truncated
// file), never in an allocation of the size the count claims.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Core/code/Point.h"
#include "Core/code/StreamIO.h"
#include "Core/code/Vector.h"

namespace QZ {

// count x recordSize bytes into `out`; false when the stream ends first.
bool readRecordBytes(StreamIO& stream, uint32_t count, uint32_t recordSize,
                     std::vector<uint8_t>& out);

// Records whose memory layout is their file layout.
template <typename T>
bool readRecords(StreamIO& stream, uint32_t count, Vector<T>& out) {
  std::vector<uint8_t> bytes;
  if (!readRecordBytes(stream, count, sizeof(T), bytes)) return false;
  if (!out.setSize(std::ptrdiff_t(count)) && count > 0) return false;
  if (count > 0) std::memcpy(out.data(), bytes.data(), bytes.size());
  return true;
}

template <typename T>
bool writeRecords(StreamIO& stream, const Vector<T>& records) {
  const uint32_t size = uint32_t(records.count() * sizeof(T));
  return size == 0 || stream.write(size, records.data());
}

bool readF32(StreamIO& stream, float* out);
bool writeF32(StreamIO& stream, float value);
bool readPoint(StreamIO& stream, Point3F* out);
bool writePoint(StreamIO& stream, const Point3F& p);

}  // namespace QZ
