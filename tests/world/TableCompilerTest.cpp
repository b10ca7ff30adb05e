#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/tablec/TableColumns.h"
#include "tools/tablec/TableCsv.h"
#include "world/tables/TableLayout.h"
#include "world/tables/layouts/ObjectTypeLayout.h"

namespace {

// A layout with every field type, an array, an optional column and a gap
// (bytes 21..23 belong to no field).
constexpr TableField kMixedFields[] = {
    {"NAME", FieldType::Text, 0, 8}, {"SMALL", FieldType::U8, 8},
    {"SIGNED", FieldType::I8, 9},    {"WORD", FieldType::U16, 10},
    {"SHORT", FieldType::I16, 12},   {"RATE", FieldType::F32, 14, 1, true},
    {"PAIR", FieldType::I32, 24, 2}, {"LAST", FieldType::U8, 20},
};
constexpr TableLayout kMixed{"mixed", "MIXED.DAT", 32, TableHeader::Standard, kMixedFields, 3};
constexpr TableLayout kBare{"bare", "BARE.DAT", 32, TableHeader::None, kMixedFields, 3};

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The source without its comment lines: what a dump gives back.
std::string withoutComments(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] != '#') out += line + "\n";
    start = end + 1;
  }
  return out;
}

const char kMixedSource[] =
    "# a comment\n"
    "NAME,SMALL,SIGNED,WORD,SHORT,RATE,PAIR[0],PAIR[1],LAST\n"
    "gun,255,-128,65535,-32768,0.1,-2147483648,2147483647,7\n"
    "\n"
    ",0,0,0,0,-1e-07,0,0,0\n";

TEST(TableCompiler, EveryFieldTypeRoundTripsByteForByte) {
  for (const TableLayout* layout : {&kMixed, &kBare}) {
    std::vector<uint8_t> bytes;
    std::string error, csv;
    ASSERT_TRUE(tablec::compileCsv(*layout, kMixedSource, "mixed.csv", &bytes, &error)) << error;
    const size_t header = layout->header == TableHeader::Standard ? 100 : 0;
    ASSERT_EQ(bytes.size(), header + 2 * 32);
    if (header) {
      EXPECT_EQ(bytes[20], 2);
      EXPECT_EQ(bytes[22], 32);
    }
    ASSERT_TRUE(tablec::dumpCsv(*layout, bytes, "mixed.dat", &csv, &error)) << error;
    EXPECT_EQ(csv, withoutComments(kMixedSource));
    std::vector<uint8_t> again;
    ASSERT_TRUE(tablec::compileCsv(*layout, csv, "dump", &again, &error)) << error;
    EXPECT_EQ(again, bytes);
  }
}

TEST(TableCompiler, AnOptionalColumnLeftOutIsZeroAndColumnsMayComeInAnyOrder) {
  std::vector<uint8_t> a, b;
  std::string error;
  ASSERT_TRUE(tablec::compileCsv(kMixed,
                                 "LAST,PAIR[1],PAIR[0],SHORT,WORD,SIGNED,SMALL,NAME\n"
                                 "7,2,1,0,0,0,0,x\n",
                                 "a", &a, &error))
      << error;
  ASSERT_TRUE(tablec::compileCsv(kMixed,
                                 "NAME,SMALL,SIGNED,WORD,SHORT,RATE,PAIR[0],PAIR[1],LAST\n"
                                 "x,0,0,0,0,0,1,2,7\n",
                                 "b", &b, &error))
      << error;
  EXPECT_EQ(a, b);
}

struct BadSource {
  const char* what;
  const char* csv;
  const char* message;  // "file:line:column: ..."
};

TEST(TableCompiler, BadInputNamesFileLineAndColumnAndGivesNothing) {
  const char* head = "NAME,SMALL,SIGNED,WORD,SHORT,RATE,PAIR[0],PAIR[1],LAST\n";
  const BadSource cases[] = {
      {"unknown column", "NAME,SMALL,COLOUR\n", "t.csv:1:3: unknown column COLOUR"},
      {"missing column", "NAME,SMALL,SIGNED,WORD,SHORT,PAIR[0],PAIR[1]\n",
       "t.csv:1:1: missing column LAST"},
      {"twice", "NAME,NAME\n", "t.csv:1:2: column NAME given twice"},
      {"u8 too big", "x,256,0,0,0,0,0,0,0\n",
       "t.csv:2:2: 256 is outside u8 (0 to 255) in column SMALL"},
      {"i8 too small", "x,0,-129,0,0,0,0,0,0\n",
       "t.csv:2:3: -129 is outside i8 (-128 to 127) in column SIGNED"},
      {"negative unsigned", "x,0,0,-1,0,0,0,0,0\n",
       "t.csv:2:4: -1 is outside u16 (0 to 65535) in column WORD"},
      {"not a number", "x,0,0,0,0,fast,0,0,0\n",
       "t.csv:2:6: \"fast\" is not a number for column RATE"},
      {"not whole", "x,0,0,0,0,0,1.5,0,0\n",
       "t.csv:2:7: \"1.5\" is not a whole number for column PAIR[0]"},
      {"name too long", "Spitfire,0,0,0,0,0,0,0,0\n",
       "t.csv:2:1: \"Spitfire\" is longer than the 7 characters of column NAME"},
      {"short row", "x,0,0\n", "t.csv:2:1: the row has 3 values for 9 columns"},
      {"too many", "a,0,0,0,0,0,0,0,0\nb,0,0,0,0,0,0,0,0\nc,0,0,0,0,0,0,0,0\nd,0,0,0,0,0,0,0,0\n",
       "t.csv:5:1: more than 3 records"},
  };
  for (const BadSource& c : cases) {
    const std::string source = std::string(c.csv).starts_with("x,") ||
                                       std::string(c.csv).starts_with("Spitfire") ||
                                       std::string(c.csv).starts_with("a,")
                                   ? head + std::string(c.csv)
                                   : std::string(c.csv);
    std::vector<uint8_t> bytes{1, 2, 3};
    std::string error;
    EXPECT_FALSE(tablec::compileCsv(kMixed, source, "t.csv", &bytes, &error)) << c.what;
    EXPECT_EQ(error, c.message) << c.what;
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3})) << c.what;
  }
}

TEST(TableCompiler, DumpRefusesAFileOfAnotherLayout) {
  std::vector<uint8_t> bytes;
  std::string error, csv;
  ASSERT_TRUE(tablec::compileCsv(kMixed, kMixedSource, "m", &bytes, &error));
  EXPECT_FALSE(tablec::dumpCsv(kObjectTypeLayout, bytes, "m.dat", &csv, &error));
  bytes.pop_back();
  EXPECT_FALSE(tablec::dumpCsv(kMixed, bytes, "m.dat", &csv, &error));
  EXPECT_EQ(error, "m.dat: the file's size does not match its record count");
}

// A mistyped offset shows as a field outside its record or over another field.
TEST(TableCompiler, EveryLayoutsFieldsLieApartWithinTheRecord) {
  for (const TableLayout* layout : tableLayouts()) {
    std::vector<int> owner(layout->recordLength, -1);
    for (size_t f = 0; f < layout->fields.size(); ++f) {
      const TableField& field = layout->fields[f];
      const uint32_t end = field.offset + fieldElementSize(field) * field.count;
      ASSERT_LE(end, layout->recordLength) << layout->name << " " << field.name;
      for (uint32_t b = field.offset; b < end; ++b) {
        EXPECT_EQ(owner[b], -1) << layout->name << " " << field.name << " byte " << b;
        owner[b] = int(f);
      }
    }
  }
}

// Every layout the compiler knows, from a source of one row of ones.
TEST(TableCompiler, EveryKnownLayoutRoundTripsBothWays) {
  for (const TableLayout* layout : tableLayouts()) {
    std::string source, row;
    for (const tablec::Column& column : tablec::columnsOf(*layout)) {
      source += (source.empty() ? "" : ",") + column.name;
      row += std::string(row.empty() ? "" : ",") +
             (column.field->type == FieldType::Text ? "ab" : "1");
    }
    source += "\n" + row + "\n" + row + "\n";
    std::vector<uint8_t> bytes, again;
    std::string error, csv;
    ASSERT_TRUE(tablec::compileCsv(*layout, source, layout->name, &bytes, &error)) << error;
    ASSERT_TRUE(tablec::dumpCsv(*layout, bytes, layout->name, &csv, &error)) << error;
    EXPECT_EQ(csv, source) << layout->name;
    ASSERT_TRUE(tablec::compileCsv(*layout, csv, layout->name, &again, &error)) << error;
    EXPECT_EQ(again, bytes) << layout->name;
  }
}

// The game folder's table files dump back to their sources in data/.
TEST(TableCompiler, TheGameTablesDumpBackToTheirSources) {
  struct Built {
    const char* layout;
    const char* source;
  };
  const Built built[] = {{"objdat", "data/tables/objdat.csv"}};
  for (const Built& b : built) {
    const TableLayout* layout = findTableLayout(b.layout);
    ASSERT_NE(layout, nullptr);
    const std::string file = readText(testsupport::gameFolder() + "/data/" + layout->fileName);
    ASSERT_FALSE(file.empty()) << layout->fileName;
    std::string csv, error;
    ASSERT_TRUE(tablec::dumpCsv(*layout, std::vector<uint8_t>(file.begin(), file.end()),
                                layout->fileName, &csv, &error))
        << error;
    EXPECT_EQ(csv, withoutComments(readText(std::string(ULMARA_SOURCE_DIR) + "/" + b.source)));
  }
}

}  // namespace
