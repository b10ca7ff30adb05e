#pragma once
// What the unbuffered file streams share: a platform file of their own or an
// attached one, positions, writes straight through, and the close.

#include <cstdint>

#include "Core/code/StreamIO.h"
#include "platform/File.h"

class FileStreamBase : public StreamIO {
 public:
  ~FileStreamBase() override;

  void attach(plat::File* file);
  uint32_t getSize();
  bool checksWritable() const { return checkWritable_; }

  uint32_t getPosition() override;
  bool setPosition(uint32_t position) override;
  bool flush() override;
  bool write(uint32_t size, const void* data) override;
  void close() override;

 protected:
  explicit FileStreamBase(bool checkWritable);
  // Opens `name` as the stream's own file; false with the status set when it fails.
  bool openOwnFile(const char* name, plat::FileAccess access, plat::FileCreate create);
  // Reads straight from the file, setting the count and the status.
  bool readFromFile(uint32_t size, void* buffer);
  bool failFromFile();
  plat::File* file() const { return file_; }

 private:
  plat::File ownFile_;
  plat::File* file_ = nullptr;
  bool ownsFile_ = false;
  bool checkWritable_ = false;
};
