#pragma once
// The word wrap of the text controls. One line table and one cached layout
// serve every control: a result holds until the next layout of any control.
// The cache compares the control's fields and the text's address, not the
// characters, so a text changed in place keeps its line breaks until a
// forced layout.

#include <cstddef>
#include <cstdint>
#include <string_view>

class TBTextControl;

inline constexpr int32_t kTBTextMaxLines = 500;

class TBTextLayout {
 public:
  TBTextLayout() = default;
  TBTextLayout(TBTextControl* control, bool force) { Format(control, force); }

  // False for a null control or text.
  bool Format(TBTextControl* control, bool force);
  // Line i of the last layout (i below lines), as laid out: up to the next
  // line's start.
  static std::string_view Line(int32_t i);

  int32_t width = 0;   // of the widest line
  int32_t height = 0;  // the lines' heights
  int32_t lines = 0;
  bool valid = false;
};
