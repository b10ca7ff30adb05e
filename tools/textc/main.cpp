// textc: compiles a text source into the game's text table file.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/File.h"
#include "services/texts/TextsFormat.h"
#include "services/texts/TextsSource.h"
#include "tools/common/ReadFile.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    printHelp();
    return 0;
  }
  // Both forms have two arguments, so --check must be recognised before the first one is taken for
  // a source name.
  const bool checkOnly = argc == 3 && std::string_view(argv[1]) == "--check";
  // The dash test turns a mistyped option into a usage error instead of a file name. It also means
  // that a source whose name starts with a dash can only be compiled through a path such as ./-a.
  if (!checkOnly && (argc != 3 || std::string_view(argv[1]).starts_with("-"))) {
    printHelp();
    return 2;
  }
  const std::string sourceName = checkOnly ? argv[2] : argv[1];

  std::string source;
  if (!tools::readFile(sourceName, source)) {
    std::fprintf(stderr, "textc: cannot read %s\n", sourceName.c_str());
    return 1;
  }
  TextTable texts;
  std::string error;
  // The source is parsed in full before the output is touched, so a fault in it leaves an earlier
  // table as it was.
  if (!parseTextSource(source, texts, error)) {
    std::fprintf(stderr, "textc: %s: %s\n", sourceName.c_str(), error.c_str());
    return 1;
  }
  // Must return before the write below: with --check, argv[2] is the source itself and would be
  // overwritten.
  if (checkOnly) {
    std::printf("textc: %s: %zu texts\n", sourceName.c_str(), texts.size());
    return 0;
  }
  const std::vector<uint8_t> table = encodeTextTable(texts);
  if (!plat::replaceFileAtomically(argv[2], table.data(), table.size())) {
    std::fprintf(stderr, "textc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
