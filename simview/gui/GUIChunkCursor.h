#pragma once
// Walks the chunks of one chunk body of a GUI file: every length is checked
// against what is left of the enclosing body, and a read the stream cuts
// short fails the walk. A chunk's body is left with `skipRest`, so that the
// walk stays on chunk boundaries whatever a chunk holds.

#include <cstdint>

#include "Core/code/StreamIO.h"

class GUIChunkCursor {
 public:
  static constexpr uint32_t kUnbounded = 0xFFFFFFFFu;

  GUIChunkCursor(StreamIO& stream, uint32_t bodyLength) : stream_(stream), left_(bodyLength) {}

  // The next chunk's header; false at the end of the body or on a fault.
  bool next(uint32_t& tag, uint32_t& length);
  // Reads from the current chunk's body.
  bool read(void* out, uint32_t size);
  bool readU32(uint32_t& out);
  // Drops what is left of the current chunk's body.
  bool skipRest();
  // The current chunk's body is read by somebody else: counted as read.
  void consumedByOther() { chunkLeft_ = 0; }
  // Drops what is left of the whole body.
  bool skipBody();

  uint32_t chunkLeft() const { return chunkLeft_; }
  StreamIO& stream() { return stream_; }
  bool failed() const { return failed_; }
  void fail() { failed_ = true; }

 private:
  bool skip(uint32_t size);

  StreamIO& stream_;
  uint32_t left_;  // bytes of the body behind the current chunk
  uint32_t chunkLeft_ = 0;
  bool failed_ = false;
};
