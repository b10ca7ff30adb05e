#include "shell/text/TextFieldEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace shell;

// A field of a fixed number of one-unit characters on one line.
class FixedWidthField : public TextFieldMeasure {
 public:
  explicit FixedWidthField(int32_t width) : width_(width) {}
  bool Fits(std::string_view text) const override { return int32_t(text.size()) <= width_; }
  int32_t ShownCount(std::string_view text, int32_t first) const override {
    return std::min(int32_t(text.size()) - first, width_);
  }

 private:
  int32_t width_;
};

struct Input {
  uint32_t key;
  uint32_t character;
  uint32_t modifiers = 0;
};
Input typed(char c) { return {uint32_t(c), uint32_t(uint8_t(c))}; }
Input key(uint32_t code, uint32_t modifiers = 0) { return {code, 0, modifiers}; }

constexpr uint32_t kCtrl = key_modifier::kCtrl;

struct Case {
  const char* what;
  uint32_t style;
  int32_t maxLength;
  int32_t width;
  const char* start;
  int32_t startCaret;
  std::vector<Input> inputs;
  const char* text;
  int32_t caret;
  int32_t firstShown;
};

class TextFieldEditCases : public ::testing::TestWithParam<Case> {};

TEST_P(TextFieldEditCases, KeysAndTyping) {
  const Case& c = GetParam();
  TextFieldEdit edit(c.style, c.maxLength);
  const FixedWidthField field(c.width);
  edit.SetText(c.start);
  edit.SetCaret(c.startCaret);
  for (const Input& in : c.inputs) edit.KeyChar(in.key, in.character, in.modifiers, 0, field);
  EXPECT_EQ(edit.text(), c.text);
  EXPECT_EQ(edit.caret(), c.caret);
  EXPECT_EQ(edit.firstShown(), c.firstShown);
}

const uint32_t kEditable = text_style::kEditable;
const uint32_t kDigits = kEditable | text_style::kDigitsOnly;
const uint32_t kScrolling = kEditable | text_style::kScrollsSideways;

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldEditCases,
    ::testing::Values(
        Case{
            "digits only", kDigits, 8, 20, "", 0, {typed('4'), typed('a'), typed('2')}, "42", 2, 0},
        Case{"a full field drops the character",
             kEditable,
             3,
             20,
             "abc",
             3,
             {typed('d')},
             "abc",
             3,
             0},
        Case{"typing in the middle", kEditable, 8, 20, "ac", 1, {typed('b')}, "abc", 2, 0},
        Case{"backspace at the start", kEditable, 8, 20, "abc", 0, {key(8, 0)}, "abc", 0, 0},
        Case{"backspace and delete", kEditable, 8, 20, "abcd", 2, {key(8), key(46)}, "ad", 1, 0},
        Case{"delete at the end", kEditable, 8, 20, "ab", 2, {key(46)}, "ab", 2, 0},
        Case{"word left", kEditable, 20, 20, "ab cd  ef", 9, {key(37, kCtrl)}, "ab cd  ef", 7, 0},
        Case{"words left to the start",
             kEditable,
             20,
             20,
             "ab cd  ef",
             9,
             {key(37, kCtrl), key(37, kCtrl), key(37, kCtrl)},
             "ab cd  ef",
             0,
             0},
        Case{"words right to the end",
             kEditable,
             20,
             20,
             "ab cd  ef",
             0,
             {key(39, kCtrl), key(39, kCtrl), key(39, kCtrl)},
             "ab cd  ef",
             9,
             0},
        Case{"plain right stops at the end", kEditable, 8, 20, "ab", 2, {key(39)}, "ab", 2, 0},
        Case{"a character that no longer fits is taken back",
             kEditable,
             10,
             4,
             "abcd",
             4,
             {typed('e')},
             "abcd",
             4,
             0},
        Case{"a character with Ctrl is a key, not typing",
             kEditable,
             8,
             20,
             "ab",
             2,
             {{65, 'a', kCtrl}},
             "ab",
             2,
             0},
        Case{"a sideways field scrolls to the caret",
             kScrolling,
             10,
             4,
             "",
             0,
             {typed('a'), typed('b'), typed('c'), typed('d'), typed('e'), typed('f'), typed('g')},
             "abcdefg",
             7,
             3},
        Case{"home shows the start again",
             kScrolling,
             10,
             4,
             "abcdefg",
             7,
             {key(39), key(36)},
             "abcdefg",
             0,
             0},
        Case{"left past the first shown character scrolls back",
             kScrolling,
             10,
             4,
             "abcdefg",
             7,
             {key(39), key(37), key(37), key(37), key(37), key(37)},
             "abcdefg",
             2,
             2}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(uint8_t(*p)) ? *p : '_';
      return name;
    });

TEST(TextFieldEdit, TextSetShorterThanTheCaretThenTyping) {
  TextFieldEdit edit(text_style::kEditable, 16);
  const FixedWidthField field(20);
  for (char c : std::string("hello")) edit.KeyChar(uint32_t(c), uint32_t(c), 0, 0, field);
  ASSERT_EQ(edit.caret(), 5);
  edit.SetText("hi");
  EXPECT_EQ(edit.caret(), 2);
  edit.KeyChar('!', '!', 0, 0, field);
  EXPECT_EQ(edit.text(), "hi!");
  EXPECT_EQ(edit.caret(), 3);
}

TEST(TextFieldEdit, SetTextAndANewMaximumCutTheText) {
  TextFieldEdit edit(text_style::kEditable, 4);
  edit.SetText("abcdefg");
  EXPECT_EQ(edit.text(), "abcd");
  edit.SetCaret(4);
  edit.SetMaxLength(2);
  EXPECT_EQ(edit.text(), "ab");
  EXPECT_EQ(edit.caret(), 2);
  edit.SetMaxLength(-5);
  EXPECT_EQ(edit.text(), "");
}

TEST(TextFieldEdit, TheCaretBlinksFromEachKey) {
  TextFieldEdit edit(text_style::kEditable, 8);
  const FixedWidthField field(20);
  EXPECT_TRUE(edit.KeyChar(38, 0, 0, 10000, field));
  struct Sample {
    uint32_t at;
    bool visible;
  };
  for (Sample s :
       {Sample{10000, true}, {10499, true}, {10500, false}, {10999, false}, {11000, true}})
    EXPECT_EQ(edit.CaretVisible(s.at), s.visible) << s.at;
  EXPECT_FALSE(edit.KeyChar(112, 0, 0, 20000, field)) << "an unknown key changes nothing";
  EXPECT_FALSE(edit.CaretVisible(10500)) << "nor restarts the blink";
}

}  // namespace
