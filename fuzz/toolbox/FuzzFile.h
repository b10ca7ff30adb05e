#pragma once
// The fuzz input as a file of its own (tmpfs where there is one), removed again.

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

class FuzzFile {
 public:
  FuzzFile(const char* kind, const uint8_t* data, size_t size) {
    path_ = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/ulmara-fuzz-") +
            kind + "-" + std::to_string(getpid()) + ".bin";
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ~FuzzFile() { std::remove(path_.c_str()); }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};
