#pragma once
// A stream over a window of a file, through which the toolkit reads and
// writes every file: a member of a packed volume reads like a whole file.
// A name is opened as a plain file first and, for reading, then looked up
// in the open volumes (TBVolume.h).

#include <cstdint>

#include "platform/File.h"

class TBFile {
 public:
  TBFile();
  TBFile(const char* name, const char* mode);
  virtual ~TBFile();
  TBFile(const TBFile&) = delete;
  TBFile& operator=(const TBFile&) = delete;

  // Chunk operations, which a chunk file gives a meaning; here they do
  // nothing and return false.
  virtual bool FindChunk(const char* path, int32_t n);
  virtual bool BeginChunk(const char* tag);
  virtual bool EndChunk();

  // Mode as the C library's ("rb", "wb", "ab", "r+b", ...). False when the
  // stream is open already or the name is null. Write and append modes
  // never look in the volumes.
  bool Open(const char* name, const char* mode);
  // Ends every open chunk, closes. 0, or -1 when nothing was open.
  int Close();
  bool IsOpen() const { return file_.isOpen(); }
  bool IsWindowed() const { return windowed_; }

  // Bytes read; in a window never past its end.
  uint32_t Read(void* buffer, uint32_t n);
  // Bytes written; fewer than n sets TBLastError to 4.
  uint32_t Write(const void* buffer, uint32_t n);
  int32_t Tell();  // -1 when closed
  // Origin 0 start, 1 current, 2 end. In a window origin 2 counts the offset
  // back from the end, and the target is clamped to the window.
  int32_t Seek(int32_t offset, int origin);
  // Bytes up to and with a NUL, at most n (0: no limit). When the data
  // ends first, the text is terminated after what was read when there is
  // room; the result counts the bytes consumed.
  uint32_t ReadString(char* buffer, uint32_t n);
  // The text and its NUL, at most n bytes when n is not 0.
  uint32_t WriteString(const char* text, uint32_t n);

 private:
  bool OpenPlain(const char* name, const char* mode);
  bool OpenInVolumes(const char* name, const char* mode);

  plat::File file_;
  bool windowed_ = false;  // a window of length 0 is still a window
  bool append_ = false;
  uint32_t windowStart_ = 0;
  uint32_t windowLength_ = 0;
  uint32_t position_ = 0;  // within the window
};
