#include "shell/text/TextFieldEdit.h"

#include <algorithm>

namespace shell {

namespace {

constexpr uint32_t kBackspace = 8, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39,
                   kDown = 40, kDelete = 46;

// Characters that come as keys rather than as typing.
bool isControlCharacter(uint32_t c) {
  return c == 0 || c == 8 || c == 9 || c == 13 || c == 17 || c == 27;
}

}  // namespace

TextFieldEdit::TextFieldEdit(uint32_t style, int32_t maxLength)
    : style_(style), maxLength_(std::max(maxLength, 0)) {}

void TextFieldEdit::SetText(std::string_view text) {
  text_.assign(text.substr(0, size_t(maxLength_)));
  caret_ = std::min(caret_, length());
  firstShown_ = std::min(firstShown_, length());
}

void TextFieldEdit::SetMaxLength(int32_t maxLength) {
  maxLength_ = std::max(maxLength, 0);
  SetText(std::string(text_));
}

void TextFieldEdit::SetCaret(int32_t index) { caret_ = std::clamp(index, 0, length()); }

bool TextFieldEdit::KeyChar(uint32_t key, uint32_t character, uint32_t modifiers, uint32_t now,
                            const TextFieldMeasure& measure) {
  const uint32_t keyModifiers = key_modifier::kCtrl | key_modifier::kAlt | key_modifier::kRightAlt;
  const bool asKey = isControlCharacter(character) || (modifiers & keyModifiers) != 0;
  if (asKey ? !HandleKey(key, modifiers) : !Type(char(character), measure)) return false;
  AdjustScroll(measure);
  caretTime_ = now;
  return true;
}

bool TextFieldEdit::IsWordStart(int32_t index) const {
  return uint8_t(text_[size_t(index)]) > 32 && uint8_t(text_[size_t(index) - 1]) <= 32;
}

bool TextFieldEdit::HandleKey(uint32_t key, uint32_t modifiers) {
  caret_ = std::min(caret_, length());
  const bool byWord = (modifiers & key_modifier::kCtrl) != 0;
  switch (key) {
    case kBackspace:
      if (caret_ > 0) text_.erase(size_t(--caret_), 1);
      return true;
    case kEnd:
      caret_ = length();
      firstShown_ = 0;
      return true;
    case kHome: caret_ = firstShown_ = 0; return true;
    case kLeft:
      if (caret_ > 0) --caret_;
      if (byWord)
        while (caret_ > 0 && !IsWordStart(caret_)) --caret_;
      return true;
    case kRight:
      if (caret_ < length()) ++caret_;
      if (byWord)
        while (caret_ < length() && !IsWordStart(caret_)) ++caret_;
      return true;
    case kUp:
    case kDown: return true;  // only the blink starts again
    case kDelete:
      if (caret_ < length()) text_.erase(size_t(caret_), 1);
      return true;
    default: return false;
  }
}

bool TextFieldEdit::Type(char character, const TextFieldMeasure& measure) {
  if ((style_ & text_style::kDigitsOnly) && (character < '0' || character > '9')) return false;
  if (length() >= maxLength_) return false;
  // A text set shorter since the caret was placed leaves it past the end.
  caret_ = std::min(caret_, length());
  text_.insert(size_t(caret_), 1, character);
  if (!(style_ & text_style::kScrollsSideways) && !measure.Fits(text_)) {
    text_.erase(size_t(caret_), 1);
    return false;
  }
  ++caret_;
  return true;
}

void TextFieldEdit::AdjustScroll(const TextFieldMeasure& measure) {
  if (!(style_ & text_style::kScrollsSideways)) {
    firstShown_ = 0;
    caret_ = std::min(caret_, measure.ShownCount(text_, 0));
    return;
  }
  if (caret_ < firstShown_) firstShown_ = caret_;
  while (firstShown_ < length() && caret_ > firstShown_ + measure.ShownCount(text_, firstShown_))
    ++firstShown_;
}

}  // namespace shell
