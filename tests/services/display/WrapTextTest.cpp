#include "services/display/syTextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character 10 wide, no spacing, lines 12 high; '|' is 0 wide.
class FakeFont : public DisplayTextFont {
 public:
  explicit FakeFont(bool fixed = false, int32_t spacing = 0) : fixed_(fixed), spacing_(spacing) {}
  int32_t charWidth(uint8_t c) const override { return c == '|' ? 0 : 10; }
  bool isFixedWidth() const override { return fixed_; }
  int32_t fixedWidth() const override { return 7; }
  int32_t spacing() const override { return spacing_; }
  int32_t lineHeight() const override { return 12; }

 private:
  bool fixed_;
  int32_t spacing_;
};

struct DrawnLine {
  int32_t x, y;
  std::string text;
};

class RecordingCanvas : public DisplayTextCanvas {
 public:
  void drawTextLine(int32_t x, int32_t y, const DisplayTextFont&, const char* text,
                    size_t length) override {
    lines.push_back({x, y, std::string(text, length)});
  }
  std::vector<DrawnLine> lines;
};

std::vector<std::string> wrap(const RectI& rect, const DisplayTextFont& font,
                              std::string_view text) {
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < text.size();) {
    const size_t step = syWrapLine(rect, font, text.substr(pos));
    if (step == 0) break;
    lines.emplace_back(text.substr(pos, step));
    pos += step;
  }
  return lines;
}

struct WrapCase {
  const char* name;
  int32_t width;  // of the rectangle
  std::string text;
  std::vector<std::string> lines;
};

TEST(WrapText, LinesBreakAtBlanksCrLfAndPastTheEdgeOfLongWords) {
  const FakeFont font;
  const std::vector<WrapCase> cases = {
      {"a blank break keeps the blank on the first line", 35, "ab cd", {"ab ", "cd"}},
      {"everything fits on one line", 60, "ab cd", {"ab cd"}},
      {"an over-long word is cut after the character that passes the edge",
       35,
       "abcdefgh",
       {"abcd", "efgh"}},
      {"the last blank before the edge breaks", 55, "ab cd efgh", {"ab cd ", "efgh"}},
      {"CR LF ends the line", 200, "ab\r\ncd", {"ab\r\n", "cd"}},
      {"a lone CR does not break", 200, "ab\rcd", {"ab\rcd"}},
      {"an empty line between two CR LF", 200, "ab\r\n\r\ncd", {"ab\r\n", "\r\n", "cd"}},
      {"a rectangle narrower than nothing takes a character per line", -5, "abc", {"a", "b", "c"}},
      {"an empty text has no lines", 35, "", {}},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(wrap(RectI(0, 0, c.width - 1, 100), font, c.text), c.lines) << c.name;
  }
}

TEST(WrapText, FixedWidthFontsAdvanceByTheFixedWidthPlusSpacing) {
  const FakeFont fixed(true, 1);  // 8 per character
  EXPECT_EQ(wrap(RectI(0, 0, 19, 100), fixed, "abcdef"), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(syTextWidth(fixed, "abcdef"), 42);  // no spacing in the text width
}

TEST(WrapText, ZeroWidthCharactersEndWithTheText) {
  const FakeFont font;
  const std::string bars(5000, '|');
  EXPECT_EQ(syWrapLine(RectI(0, 0, 9, 100), font, bars), bars.size());
}

TEST(WrapText, DrawingReplacesControlCharactersAndStopsAtTheLowerEdge) {
  const FakeFont font;
  RecordingCanvas canvas;
  const std::string text = "ab\r\ncd\tef gh ij";
  const size_t rest = syDrawWrappedText(canvas, RectI(5, 20, 5 + 59, 20 + 23), font, text);
  ASSERT_EQ(canvas.lines.size(), 2u);
  EXPECT_EQ(canvas.lines[0].text, "ab  ");
  EXPECT_EQ(canvas.lines[0].x, 5);
  EXPECT_EQ(canvas.lines[0].y, 20);
  EXPECT_EQ(canvas.lines[1].text, "cd ef ");
  EXPECT_EQ(canvas.lines[1].y, 32);
  EXPECT_EQ(text.substr(rest), "gh ij");
  EXPECT_EQ(syFitText(RectI(5, 20, 5 + 59, 20 + 23), font, text), rest);
}

TEST(WrapText, ALineWithoutBlanksLongerThanAnyBufferIsDrawnWhole) {
  const FakeFont font;
  RecordingCanvas canvas;
  const std::string text(3000, '|');  // zero-width characters: one line of them all
  EXPECT_EQ(syDrawWrappedText(canvas, RectI(0, 0, 99, 99), font, text), text.size());
  ASSERT_EQ(canvas.lines.size(), 1u);
  EXPECT_EQ(canvas.lines[0].text, text);

  RecordingCanvas wide;
  const std::string letters(1000, 'x');
  EXPECT_EQ(syDrawWrappedText(wide, RectI(0, 0, 9999, 99), font, letters), letters.size());
  ASSERT_EQ(wide.lines.size(), 1u);
  EXPECT_EQ(wide.lines[0].text.size(), 1000u);
}

TEST(WrapText, EmptyTextDrawsNothing) {
  const FakeFont font;
  RecordingCanvas canvas;
  EXPECT_EQ(syDrawWrappedText(canvas, RectI(0, 0, 99, 99), font, ""), 0u);
  EXPECT_TRUE(canvas.lines.empty());
  EXPECT_EQ(syTextHeight(RectI(0, 0, 99, 99), font, ""), 0);
}

TEST(WrapText, HeightCountsTheWrappedLines) {
  const FakeFont font;
  EXPECT_EQ(syTextHeight(RectI(0, 0, 34, 0), font, "ab cd ef"), 3 * 12);
}

TEST(WrapText, HitTestAndCharacterPositionFollowTheWrappedLines) {
  const FakeFont font;
  const RectI rect(100, 50, 134, 200);  // "ab " / "cd"
  Point2I point{117, 64};               // second line, second character
  EXPECT_EQ(syHitTestText(rect, font, "ab cd", point), 4);
  EXPECT_EQ(point, Point2I(110, 62));

  Point2I pastLine{128, 64};  // right of "cd"
  EXPECT_EQ(syHitTestText(rect, font, "ab cd", pastLine), -1);
  Point2I outside{99, 50};
  EXPECT_EQ(syHitTestText(rect, font, "ab cd", outside), -1);

  Point2I at{0, 0};
  ASSERT_TRUE(syCharPosition(rect, font, "ab cd", 3, at));
  EXPECT_EQ(at, Point2I(100, 62));
  ASSERT_TRUE(syCharPosition(rect, font, "ab cd", 5, at));  // the end of the text
  EXPECT_EQ(at, Point2I(120, 62));
  EXPECT_FALSE(syCharPosition(rect, font, "ab cd", 6, at));
}

}  // namespace
