#pragma once
// The generic reader of a table file: the 100-byte header, then records read
// one after the other. A header that does not fit the file or the reader is
// refused with one log line, so the caller's table stays empty.

#include <cstdint>

#include "Core/code/ResourceStream.h"

class TableFile {
 public:
  TableFile() = default;
  ~TableFile() { close(); }
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  // Opens the file through the resource search path and reads its header.
  // Refused: a missing file or short header, a negative count, a record
  // length other than expectedLength (0: any positive length), or more
  // records than the file holds.
  bool open(const char* name, int32_t expectedLength = 0);
  bool readRecord(void* buffer);  // the next record-length bytes
  void close();

  int32_t getRecordCount() const { return recordCount_; }
  int32_t getRecordLength() const { return recordLength_; }

 private:
  bool refuse(const char* name, const char* why);

  int32_t recordCount_ = 0;
  int32_t recordLength_ = 0;
  ResourceStream stream_;
};
