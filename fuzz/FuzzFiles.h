#pragma once
// Scratch files for the targets that read from disk: one folder for the
// process, in memory (/dev/shm) where the system has it, else under the
// system's temporary folder.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

// The folder is removed with everything in it when the process ends.
inline const std::string& fuzzScratchFolder() {
  struct Scratch {
    std::string path;
    Scratch() {
      std::error_code unknown;
      const std::filesystem::path memory = "/dev/shm";
      const std::filesystem::path root = std::filesystem::is_directory(memory, unknown)
                                             ? memory
                                             : std::filesystem::temp_directory_path();
      const std::filesystem::path made =
          root / ("ulmara-fuzz-" + std::to_string(std::random_device{}()));
      std::filesystem::create_directories(made);
      path = made.string();
    }
    ~Scratch() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Scratch scratch;
  return scratch.path;
}

inline std::string fuzzScratchFile(const char* name) { return fuzzScratchFolder() + "/" + name; }

// Written over the file's old bytes and cut to its size, so that the pages
// of a file of megabytes are not given back and taken again each run.
inline void fuzzWriteFile(const std::string& path, const uint8_t* data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return;
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, off_t(done));
    if (n <= 0) break;
    done += size_t(n);
  }
  if (::ftruncate(fd, off_t(size)) != 0) std::perror("fuzz scratch file");
  ::close(fd);
}

// Reads every byte, so that the sanitizer sees any that lie outside the
// buffer; the sum keeps the reads from being optimised away.
inline void fuzzTouch(const uint8_t* bytes, size_t size) {
  volatile uint8_t sum = 0;
  for (size_t i = 0; i < size; ++i) sum = uint8_t(sum + bytes[i]);
  (void)sum;
}
