#pragma once
// A new graphics object read from a stream; null (and nothing kept) when the
// read fails. T has a default constructor and read(StreamIO*, uint32_t flags).

#include <cstdint>

class StreamIO;

template <typename T>
T* readNewGraphicsObject(StreamIO* stream, uint32_t flags) {
  T* object = new T;
  if (!object->read(stream, flags)) {
    delete object;
    return nullptr;
  }
  return object;
}
