#include "Core/code/Version.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "Core/code/SystemUtil.h"

namespace {

constexpr const char* kProductVersion = "1.0.0";

std::string& executablePath() {
  static std::string path = [] {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
  }();
  return path;
}

bool sameFile(const char* a, const std::string& b) {
  std::error_code error;
  return !b.empty() && std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

const char* runningExecutable() { return executablePath().c_str(); }

bool getProductVersion(const char* fileName, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return false;
  buffer[0] = '\0';
  if (fileName == nullptr || !sameFile(fileName, executablePath())) return false;
  boundedFormat(buffer, size, "%s", kProductVersion);
  return true;
}

void buildVersionReport(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return;
  buffer[0] = '\0';
  size_t used = 0;
  auto append = [&](const char* format, const char* text) {
    if (used < size) used += size_t(boundedFormat(buffer + used, size - used, format, text));
  };
  char name[257];
  boundedFormat(name, sizeof name, "%s", executablePath().c_str());
  append("Executable name: %s\n", name);
  char version[48];
  if (getProductVersion(name, version, sizeof version)) {
    append("Version: %s\n", version);
  } else {
    append("%s", "The executable does not contain version information\n");
  }
  std::error_code error;
  const auto written = std::filesystem::last_write_time(executablePath(), error);
  if (!error) {
    const auto system = std::chrono::file_clock::to_sys(written);
    const std::time_t when = std::chrono::system_clock::to_time_t(system);
    char text[64] = "";
    if (const char* formatted = std::ctime(&when)) {
      boundedFormat(text, sizeof text, "%s", formatted);
      const size_t length = std::strlen(text);
      if (length > 0 && text[length - 1] == '\n') text[length - 1] = '\0';
      append("Build time: %s\n", text);
    }
  }
  append("%s", "NDEBUG is defined\n");
}
