#pragma once
// Scratch files for the targets that read from disk: one folder for the
// process, under the system's temporary folder.

#include <cstddef>
#include <cstdint>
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
      const std::filesystem::path made = std::filesystem::temp_directory_path() /
                                         ("ulmara-fuzz-" + std::to_string(std::random_device{}()));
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

inline void fuzzWriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Reads every byte, so that the sanitizer sees any that lie outside the
// buffer; the sum keeps the reads from being optimised away.
inline void fuzzTouch(const uint8_t* bytes, size_t size) {
  volatile uint8_t sum = 0;
  for (size_t i = 0; i < size; ++i) sum = uint8_t(sum + bytes[i]);
  (void)sum;
}
