#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "services/texts/TextsFormat.h"
#include "services/texts/TextsSource.h"

namespace {

// The smallest faults of each kind: a lone continuation byte, an overlong
// '/', a surrogate (U+D800), a sequence cut at the end, a code point past
// U+10FFFF and a byte that never begins one.
const char* const kInvalidUtf8[] = {"\x80",     "\xC0\xAF",         "\xED\xA0\x80",
                                    "\xE2\x82", "\xF4\x90\x80\x80", "\xFF"};

void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int b = 0; b < 4; ++b) bytes.at(at + b) = static_cast<uint8_t>(value >> (8 * b));
}

TEST(TextsFormat, RoundTripsTextsWithTheirNumbers) {
  const TextTable texts = {{0, ""}, {3, "Resume"}, {93, "Ulmara"}, {4000000000u, "line\nbreak"}};
  const std::vector<uint8_t> bytes = encodeTextTable(texts);
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "USTR");
  TextTable decoded;
  std::string error;
  ASSERT_TRUE(decodeTextTable(bytes.data(), bytes.size(), decoded, &error)) << error;
  EXPECT_EQ(decoded, texts);
}

TEST(TextsFormat, WritesLittleEndianFieldsInOrder) {
  const std::vector<uint8_t> bytes = encodeTextTable({{0x01020304, "ab"}});
  const std::vector<uint8_t> expected = {'U', 'S', 'T', 'R', 1, 0, 0, 0, 1, 0, 0, 0,   4,
                                         3,   2,   1,   24,  0, 0, 0, 2, 0, 0, 0, 'a', 'b'};
  EXPECT_EQ(bytes, expected);
}

// Each damaged table is refused and leaves what the caller held.
TEST(TextsFormat, RefusesDamagedTables) {
  const std::vector<uint8_t> good = encodeTextTable({{5, "five"}, {7, "seven"}});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 11)});
  auto badMagic = good;
  badMagic[0] = 'X';
  cases.push_back({"bad magic", badMagic});
  auto badVersion = good;
  putU32(badVersion, 4, 2);
  cases.push_back({"bad version", badVersion});
  auto hugeCount = good;
  putU32(hugeCount, 8, 0xFFFFFFFF);
  cases.push_back({"count beyond the file", hugeCount});
  auto pastEnd = good;
  putU32(pastEnd, 12 + 12 + 8, 0xFFFFFFF0);  // length of the second text
  cases.push_back({"text past the end", pastEnd});
  auto intoTable = good;
  putU32(intoTable, 12 + 4, 0);  // offset of the first text into the header
  cases.push_back({"text inside the header", intoTable});
  auto unsorted = good;
  putU32(unsorted, 12 + 12, 5);  // second number equal to the first
  cases.push_back({"numbers not ascending", unsorted});
  cases.push_back({"cut in the texts", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  auto trailing = good;
  trailing.push_back('!');
  cases.push_back({"a byte after the last text", trailing});
  for (const char* bad : kInvalidUtf8) {
    cases.push_back({bad, encodeTextTable({{5, "five"}, {7, std::string("se") + bad}})});
  }

  for (const Case& c : cases) {
    TextTable held = {{1, "kept"}};
    std::string error;
    EXPECT_FALSE(decodeTextTable(c.bytes.data(), c.bytes.size(), held, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(held, (TextTable{{1, "kept"}})) << c.what;
  }
}

TEST(TextsSource, ReadsNumbersTextsAndEscapes) {
  TextTable texts;
  std::string error;
  ASSERT_TRUE(
      parseTextSource("# comment\n\n12\tOK\r\n102\t%s shot down %s.\n"
                      "7\tone\\ntwo\\tthree \\\\ four\n8\t\n",
                      texts, error))
      << error;
  EXPECT_EQ(
      texts,
      (TextTable{{7, "one\ntwo\tthree \\ four"}, {8, ""}, {12, "OK"}, {102, "%s shot down %s."}}));
}

TEST(TextsSource, NamesTheLineOfEachFault) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"1\tone\n2 two\n", "line 2: no tab"},
      {"x\tone\n", "line 1: the number"},
      {"\tone\n", "line 1: the number"},
      {"-1\tone\n", "line 1: the number"},
      {"4294967296\tbig\n", "line 1: the number"},
      {"# c\n1\ta\\qb\n", "line 2: unknown escape"},
      {"1\tends in \\\n", "line 1: unknown escape"},
      {"5\ta\n5\tb\n", "line 2: text 5 is defined twice"},
  };
  for (const Case& c : cases) {
    TextTable texts;
    std::string error;
    EXPECT_FALSE(parseTextSource(c.source, texts, error)) << c.source;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.source << " -> " << error;
  }
  for (const char* bad : kInvalidUtf8) {
    TextTable texts;
    std::string error;
    EXPECT_FALSE(parseTextSource(std::string("1\tok\n2\tab") + bad + "\n", texts, error)) << bad;
    EXPECT_NE(error.find("line 2: the text is not valid UTF-8 (at its byte 3)"), std::string::npos)
        << error;
  }
}

TEST(TextsFormat, WellFormedUtf8OfEveryLengthIsKept) {
  const TextTable texts = {{1,
                            "Stra\xC3\x9F"
                            "e"},
                           {2, "\xE2\x82\xAC 5"},
                           {3, "\xF0\x9D\x84\x9E"},
                           {4, "\xF4\x8F\xBF\xBF\xED\x9F\xBF"}};
  std::string source;
  for (const auto& [number, text] : texts) source += std::to_string(number) + "\t" + text + "\n";
  TextTable parsed;
  std::string error;
  ASSERT_TRUE(parseTextSource(source, parsed, error)) << error;
  EXPECT_EQ(parsed, texts);
  const std::vector<uint8_t> bytes = encodeTextTable(texts);
  TextTable decoded;
  ASSERT_TRUE(decodeTextTable(bytes.data(), bytes.size(), decoded, &error)) << error;
  EXPECT_EQ(decoded, texts);
}

}  // namespace
