// Any bytes as an INI file: reading never fails hard, and a key written
// into a section the file already has reads back as written.

#include "platform/Ini.h"

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string fuzzFile() {
  // tmpfs where there is one: the write flushes to the disk.
  static const std::string path = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                  std::string("/ulmara-fuzz-ini-") + std::to_string(getpid()) +
                                  ".ini";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzzFile();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::vector<std::string> sections = plat::readIniSectionNames(file);
  char buffer[16];
  size_t looked = 0;
  for (const std::string& section : sections) {
    if (++looked > 4) break;
    for (const std::string& key : plat::readIniKeys(file, section)) {
      plat::readIniString(file, section, key, "", buffer, sizeof buffer);
      plat::readIniInt(file, section, key, 0);
    }
    plat::packIniList(plat::readIniSection(file, section), buffer, sizeof buffer);
  }
  std::string target = sections.empty() ? "Fuzz" : sections.front();
  if (plat::writeIniString(file, target, "FuzzKey", "42") &&
      plat::readIniString(file, target, "fuzzkey", "missing") != "42")
    std::abort();
  std::remove(file.c_str());
  return 0;
}
