#pragma once
// Small helpers shared by the graphics file readers and writers: refusing a
// bad file with a log line, skipping bytes, and saving a file so that a
// failed write leaves the old one intact.

#include <cstdint>

class StreamIO;

// Logs "<what>: <why>" as a warning and returns false.
bool gfxRefuse(const char* what, const char* why);

// Reads and drops `bytes` bytes; false on a short stream.
bool gfxSkip(StreamIO* stream, uint32_t bytes);

// Reads one u32 (little-endian); false on a short stream.
bool gfxReadU32(StreamIO* stream, uint32_t* out);
bool gfxReadI16(StreamIO* stream, int16_t* out);
bool gfxWriteI16(StreamIO* stream, int16_t value);
bool gfxWriteU16(StreamIO* stream, uint16_t value);

// Opens "<name>.tmp" through a FileWStream that checks the writable folders,
// calls write on it and renames the result over `name` when the write and
// the close succeeded; the temporary file is removed otherwise.
using GFXStreamWriter = bool (*)(StreamIO* stream, const void* object, uint32_t flags);
bool gfxWriteFileAtomically(const char* name, GFXStreamWriter write, const void* object,
                            uint32_t flags);

// A chunk's header: its four-character tag, then the size of its data.
bool gfxWriteChunkHeader(StreamIO* stream, const char (&tag)[5], uint32_t size);
