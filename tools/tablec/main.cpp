// tablec: compiles the CSV sources of the simulation's table files, and
// dumps table files back to CSV.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/File.h"
#include "tools/common/ReadFile.h"
#include "tools/tablec/TableCsv.h"
#include "world/tables/TableLayout.h"

namespace {

// Goes to standard output both for --help, which exits with 0, and for bad usage, which exits with
// 2.
void printHelp() {
  std::puts(
      "usage: tablec LAYOUT SOURCE.csv OUTPUT\n"
      "       tablec dump LAYOUT TABLEFILE [OUTPUT.csv]\n"
      "       tablec --list\n"
      "\n"
      "Compiles SOURCE.csv into the table file OUTPUT of the layout LAYOUT: a\n"
      "100-byte header (record count at 20, record length at 22, the rest 0)\n"
      "and the records field by field, bytes of no field 0. The source's first\n"
      "row names the columns (the layout's field names, in any order; an array's\n"
      "elements are NAME[0], NAME[1], ...), each further row is one record, and\n"
      "lines starting with '#' are comments. A fault (an unknown or missing\n"
      "column, a value outside its type, a text too long, too many records) is\n"
      "reported with its file, line and column, and nothing is written.\n"
      "dump writes a table file back as CSV (to standard output without\n"
      "OUTPUT.csv); compiling that CSV gives the same file again.\n"
      "--list prints the layouts with the game's file name of each.\n"
      "Exit status: 0 done, 1 a fault in the input or the output, 2 bad usage.");
}

// Reports an unknown name itself, so callers only have to turn null into exit status 2.
const TableLayout* layoutNamed(const char* name) {
  const TableLayout* layout = findTableLayout(name);
  if (!layout) std::fprintf(stderr, "tablec: no layout %s (see tablec --list)\n", name);
  return layout;
}

// The output file is touched only after the whole source has compiled, so a faulty source leaves
// an earlier table file in place.
int compile(const char* layoutName, const std::string& sourceName, const std::string& outName) {
  const TableLayout* layout = layoutNamed(layoutName);
  if (!layout) return 2;
  std::string source;
  if (!tools::readFile(sourceName, source)) {
    std::fprintf(stderr, "tablec: cannot read %s\n", sourceName.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!tablec::compileCsv(*layout, source, sourceName, &bytes, &error)) {
    std::fprintf(stderr, "tablec: %s\n", error.c_str());
    return 1;
  }
  if (!plat::replaceFileAtomically(outName, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "tablec: cannot write %s\n", outName.c_str());
    return 1;
  }
  return 0;
}

// A null outName selects standard output. The whole CSV is built first, so a table file that fails
// its checks prints no partial rows.
int dump(const char* layoutName, const std::string& tableName, const char* outName) {
  const TableLayout* layout = layoutNamed(layoutName);
  if (!layout) return 2;
  std::string raw;
  if (!tools::readFile(tableName, raw)) {
    std::fprintf(stderr, "tablec: cannot read %s\n", tableName.c_str());
    return 1;
  }
  // readFile fills a string while dumpCsv takes unsigned bytes; the copy keeps each byte's bits.
  const std::vector<uint8_t> bytes(raw.begin(), raw.end());
  std::string csv, error;
  if (!tablec::dumpCsv(*layout, bytes, tableName, &csv, &error)) {
    std::fprintf(stderr, "tablec: %s\n", error.c_str());
    return 1;
  }
  // A short write, as on a full disk behind a redirect, counts as a failure.
  if (!outName) return std::fwrite(csv.data(), 1, csv.size(), stdout) == csv.size() ? 0 : 1;
  if (!plat::replaceFileAtomically(outName, csv.data(), csv.size())) {
    std::fprintf(stderr, "tablec: cannot write %s\n", outName);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Empty when there are no arguments, so the comparisons below can use it without reading past
  // argv.
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (argc == 2 && (first == "--help" || first == "-h")) {
    printHelp();
    return 0;
  }
  if (argc == 2 && first == "--list") {
    for (const TableLayout* layout : tableLayouts()) {
      std::printf("%-12s %s\n", layout->name, layout->fileName);
    }
    return 0;
  }
  // Tested before compiling because "dump LAYOUT TABLEFILE" has as many arguments as a compile;
  // the first word decides, so "dump" cannot serve as a layout name there.
  if (first == "dump" && (argc == 4 || argc == 5)) {
    return dump(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
  }
  // A leading dash is kept out so that a mistyped option prints the usage instead of being looked
  // up as a layout.
  if (argc == 4 && !first.starts_with("-") && first != "dump") {
    return compile(argv[1], argv[2], argv[3]);
  }
  printHelp();
  return 2;
}
