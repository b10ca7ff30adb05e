#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/text/TBTextControl.h"
#include "toolbox/text/TBTextLayout.h"

namespace {

struct Drawn {
  std::string text;
  int32_t x, y;
  bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << '"' << d.text << "\" at " << d.x << ", " << d.y;
}

// The base renderer's measures (a pixel a character, a line for any text),
// with the lines it is asked to draw recorded.
struct Recording : TBTextControl {
  using TBTextControl::TBTextControl;
  void DrawLine(std::string_view line, int32_t x, int32_t y) override {
    drawn.push_back({std::string(line), x, y});
  }
  std::vector<Drawn> drawn;
};

struct Case {
  const char* what;
  const char* text;
  uint32_t style;
  int32_t width, height, firstLine;
  int32_t lines, layoutWidth, layoutHeight;
  std::vector<Drawn> drawn;
};

TEST(TBTextLayout, WrapsClipsAndAlignsLines) {
  const std::vector<Case> cases = {
      {"a word wider than the rectangle stays on the first line",
       "abcdefgh",
       kTBTextWrap,
       3,
       5,
       0,
       1,
       8,
       1,
       {{"abcdefgh", 10, 20}}},
      {"words wrap where the next would not fit",
       "ab cd ef",
       kTBTextWrap,
       5,
       10,
       0,
       2,
       5,
       2,
       {{"ab cd", 10, 20}, {"ef", 10, 21}}},
      {"without wrap only the part before a newline",
       "ab\ncd",
       0,
       10,
       10,
       0,
       1,
       2,
       1,
       {{"ab", 10, 20}}},
      {"without wrap the word that does not fit is left out",
       "ab cd",
       0,
       3,
       10,
       0,
       1,
       2,
       1,
       {{"ab", 10, 20}}},
      {"a trailing newline adds no empty line's height",
       "ab\n",
       kTBTextWrap,
       10,
       10,
       0,
       2,
       2,
       1,
       {{"ab", 10, 20}}},
      {"skipped first lines are neither counted nor drawn",
       "aa\nbb\ncc\ndd",
       kTBTextWrap,
       10,
       10,
       2,
       2,
       2,
       2,
       {{"cc", 10, 20}, {"dd", 10, 21}}},
      {"lines that do not fit the height are left out",
       "a b c",
       kTBTextWrap,
       1,
       2,
       0,
       2,
       1,
       2,
       {{"a", 10, 20}, {"b", 10, 21}}},
      {"one line may run below the rectangle",
       "a b c",
       kTBTextWrap | kTBTextOverhang,
       1,
       2,
       0,
       3,
       1,
       3,
       {{"a", 10, 20}, {"b", 10, 21}, {"c", 10, 22}}},
      {"a word taller than the rectangle draws nothing", "a", kTBTextWrap, 5, 0, 0, 0, 0, 1, {}},
      {"empty lines take height in the layout only",
       "a\n\nb",
       kTBTextWrap,
       5,
       9,
       0,
       3,
       1,
       3,
       {{"a", 10, 20}, {"b", 10, 21}}},
      {"the block centred",
       "abc\nabcde",
       kTBTextWrap | kTBTextCentreBlock,
       10,
       10,
       0,
       2,
       5,
       2,
       {{"abc", 12, 20}, {"abcde", 12, 21}}},
      {"lines right-aligned in the rectangle",
       "abc\nabcde",
       kTBTextWrap | kTBTextAlignRight,
       10,
       10,
       0,
       2,
       5,
       2,
       {{"abc", 17, 20}, {"abcde", 15, 21}}},
      {"lines right-aligned in the centred block",
       "abc\nabcde",
       kTBTextWrap | kTBTextAlignRight | kTBTextCentreBlock,
       10,
       10,
       0,
       2,
       5,
       2,
       {{"abc", 14, 20}, {"abcde", 12, 21}}},
      {"lines centred in the block",
       "abc\nabcde",
       kTBTextWrap | kTBTextCentreLines,
       10,
       10,
       0,
       2,
       5,
       2,
       {{"abc", 13, 20}, {"abcde", 12, 21}}},
      {"the block centred vertically",
       "abc\nabcde",
       kTBTextWrap | kTBTextCentreVertically,
       10,
       9,
       0,
       2,
       5,
       2,
       {{"abc", 10, 23}, {"abcde", 10, 24}}},
  };
  for (const Case& c : cases) {
    Recording control(c.text, c.style);
    control.x = 10;
    control.y = 20;
    control.width = c.width;
    control.height = c.height;
    control.firstLine = c.firstLine;
    const TBTextLayout layout(&control, true);
    ASSERT_TRUE(layout.valid) << c.what;
    EXPECT_EQ(layout.lines, c.lines) << c.what;
    EXPECT_EQ(layout.width, c.layoutWidth) << c.what;
    EXPECT_EQ(layout.height, c.layoutHeight) << c.what;
    control.Draw();
    EXPECT_EQ(control.drawn, c.drawn) << c.what;
  }
}

TEST(TBTextLayout, StopsAfterFiveHundredLines) {
  std::string text;
  for (int i = 0; i < 501; ++i) text += "x\n";
  Recording control(text.c_str(), kTBTextWrap);
  control.width = 10;
  control.height = 1000;
  control.Draw();
  ASSERT_EQ(control.drawn.size(), 500u);
  EXPECT_EQ(control.drawn.back(), (Drawn{"x", 0, 499}));
}

TEST(TBTextLayout, ReusesLineBreaksUntilForcedAndNeverWritesTheText) {
  char text[] = "ab cd";
  Recording control(text, kTBTextWrap);
  control.width = 3;
  control.height = 10;
  control.Draw();
  EXPECT_EQ(control.drawn, (std::vector<Drawn>{{"ab", 0, 0}, {"cd", 0, 1}}));
  std::memcpy(text, "abcde", 5);
  control.drawn.clear();
  control.Draw();
  EXPECT_EQ(control.drawn, (std::vector<Drawn>{{"abc", 0, 0}, {"de", 0, 1}}));
  EXPECT_STREQ(text, "abcde");
  const TBTextLayout forced(&control, true);
  EXPECT_EQ(forced.lines, 1);
  // A change of style is a new layout.
  control.style = 0;
  control.drawn.clear();
  control.Draw();
  EXPECT_EQ(control.drawn, (std::vector<Drawn>{{"abcde", 0, 0}}));

  // Text in read-only memory draws as well.
  Recording literal("one two", kTBTextWrap);
  literal.width = 3;
  literal.height = 5;
  literal.Draw();
  EXPECT_EQ(literal.drawn, (std::vector<Drawn>{{"one", 0, 0}, {"two", 0, 1}}));
}

TEST(TBTextLayout, RefusesMissingControlsAndTexts) {
  TBTextLayout layout;
  EXPECT_FALSE(layout.Format(nullptr, true));
  Recording control(nullptr, 0);
  EXPECT_FALSE(layout.Format(&control, true));
  control.Draw();
  EXPECT_TRUE(control.drawn.empty());
  int32_t w = -1, h = -1;
  EXPECT_EQ(control.MeasureWord("ab\x01", &w, &h), 2);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(control.MeasureWord(" ab", &w, &h), 0);
  EXPECT_EQ(control.GetCharWidth('q'), 1);
}

}  // namespace
