#include "toolbox/text/TBTextLayout.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "toolbox/text/TBTextControl.h"

namespace {

// Offsets of the line starts into the text, then the end of the last line.
size_t gLineStarts[kTBTextMaxLines + 1];
const char* gLineText = nullptr;

struct Cached {
  const std::type_info* type = nullptr;
  int32_t width = 0, height = 0, firstLine = 0;
  const char* text = nullptr;
  uint32_t style = 0;
  TBTextLayout result;
};
Cached gLast;

bool isBlank(char c) { return uint8_t(c) <= 32; }

// One pass over the text: lines are stored as they end.
class Wrap {
 public:
  Wrap(TBTextControl& c, const char* text)
      : c_(c), text_(text), length_(std::strlen(text)), skip_(c.firstLine) {
    d_ = c.TextHeight(" ");
    space_ = c.TextWidth(" ");
    limit_ = c.height + ((c.style & kTBTextOverhang) ? d_ : 0);
    l_ = d_;
  }

  TBTextLayout Run() {
    while (p_ < length_ && !ended_) {
      if (n_ >= kTBTextMaxLines) {
        ended_ = true;
        break;
      }
      Word();
      if (!ended_) Blanks();
    }
    const bool consumed = !ended_ && p_ >= length_;
    if (consumed && length_ > 0 && text_[length_ - 1] != '\n') y_ += l_;
    TBTextLayout result;
    gLineStarts[n_] = lineStart_;
    if (consumed) {
      // The line in progress is the last one; it ends with the text.
      gLineStarts[++n_] = length_;
    }
    result.lines = n_;
    result.height = y_ != 0 ? y_ : d_;
    result.width = widest_;
    result.valid = true;
    return result;
  }

 private:
  void Word() {
    int32_t w = 0, h = 0;
    const int32_t length = c_.MeasureWord(std::string_view(text_ + p_, length_ - p_), &w, &h);
    if (y_ + l_ > limit_ || y_ + h > limit_) {
      ended_ = true;
      return;
    }
    if ((x_ != 0 || y_ != 0) && x_ + w > c_.width) {
      if (skip_ > 0) {
        --skip_;
        Restart(p_);
      } else {
        EndLine(p_);
        if (!(c_.style & kTBTextWrap) || y_ + l_ > limit_ || y_ + h > limit_) {
          ended_ = true;
          return;
        }
      }
    }
    l_ = std::max(l_, h);
    p_ += size_t(std::max(length, 0));
    x_ = c_.TextWidth(std::string_view(text_ + lineStart_, p_ - lineStart_));
    widest_ = std::max(widest_, x_);
  }

  void Blanks() {
    for (; p_ < length_ && isBlank(text_[p_]); ++p_) {
      if (y_ + l_ > limit_) {
        ended_ = true;
        return;
      }
      if (text_[p_] == ' ') {
        x_ += space_;
      } else if (text_[p_] == '\n') {
        if (skip_ > 0) {
          --skip_;
          Restart(p_ + 1);
        } else {
          EndLine(p_ + 1);
          if (!(c_.style & kTBTextWrap) || n_ >= kTBTextMaxLines) {
            ++p_;
            ended_ = true;
            return;
          }
        }
      }
    }
  }

  void Restart(size_t at) {
    lineStart_ = at;
    x_ = 0;
    l_ = d_;
  }
  void EndLine(size_t next) {
    y_ += l_;
    gLineStarts[n_++] = lineStart_;
    Restart(next);
  }

  TBTextControl& c_;
  const char* text_;
  size_t length_, p_ = 0, lineStart_ = 0;
  int32_t skip_, d_, space_, limit_;
  int32_t y_ = 0, l_, x_ = 0, widest_ = 0, n_ = 0;
  bool ended_ = false;
};

}  // namespace

bool TBTextLayout::Format(TBTextControl* control, bool force) {
  *this = TBTextLayout();
  if (control == nullptr || control->text == nullptr) return false;
  const std::type_info* type = &typeid(*control);
  if (!force && gLast.result.valid && gLast.type == type && gLast.width == control->width &&
      gLast.height == control->height && gLast.text == control->text &&
      gLast.style == control->style && gLast.firstLine == control->firstLine &&
      gLineText == control->text) {
    *this = gLast.result;
    return true;
  }
  gLast.type = type;
  gLast.width = control->width;
  gLast.height = control->height;
  gLast.text = control->text;
  gLast.style = control->style;
  gLast.firstLine = control->firstLine;
  gLineText = control->text;
  *this = Wrap(*control, control->text).Run();
  gLast.result = *this;
  return true;
}

std::string_view TBTextLayout::Line(int32_t i) {
  if (gLineText == nullptr || i < 0 || i >= gLast.result.lines) return {};
  const size_t start = gLineStarts[i], end = gLineStarts[i + 1];
  return std::string_view(gLineText + start, end > start ? end - start : 0);
}
