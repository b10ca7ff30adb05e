// textc: compiles a text source into the game's text table file.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "app/TextsFormat.h"
#include "app/TextsSource.h"

namespace {

void printHelp() {
  std::puts(
      "usage: textc SOURCE OUTPUT\n"
      "       textc --check SOURCE\n"
      "\n"
      "Compiles SOURCE, one text a line as \"number<TAB>text\" (\\n, \\t and \\\\ as\n"
      "escapes; blank lines and lines starting with '#' are skipped), into the\n"
      "text table OUTPUT that the game reads (\"data/simstring.dat\").\n"
      "--check only reads SOURCE and reports its faults.\n"
      "Exit status: 0 done, 1 a fault in the source or the output, 2 bad usage.");
}

bool readFile(const std::string& name, std::string& out) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Written beside the output and renamed over it, so a failed run leaves no half file.
bool writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string temporary = name + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(temporary);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, name, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    printHelp();
    return 0;
  }
  const bool checkOnly = argc == 3 && std::string_view(argv[1]) == "--check";
  if (!checkOnly && (argc != 3 || std::string_view(argv[1]).starts_with("-"))) {
    printHelp();
    return 2;
  }
  const std::string sourceName = checkOnly ? argv[2] : argv[1];

  std::string source;
  if (!readFile(sourceName, source)) {
    std::fprintf(stderr, "textc: cannot read %s\n", sourceName.c_str());
    return 1;
  }
  TextTable texts;
  std::string error;
  if (!parseTextSource(source, texts, error)) {
    std::fprintf(stderr, "textc: %s: %s\n", sourceName.c_str(), error.c_str());
    return 1;
  }
  if (checkOnly) {
    std::printf("textc: %s: %zu texts\n", sourceName.c_str(), texts.size());
    return 0;
  }
  if (!writeFile(argv[2], encodeTextTable(texts))) {
    std::fprintf(stderr, "textc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
