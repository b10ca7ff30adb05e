#pragma once
// The editing state of a text field: its text (at most a maximum length),
// the caret, the first shown character and the caret's blink, and what keys
// and typed characters do to them. How much of a text the field shows is
// asked of the field's measure, which knows its font and rectangle.

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

namespace text_style {
inline constexpr uint32_t kEditable = 1;
inline constexpr uint32_t kSeveralLines = 4;
inline constexpr uint32_t kScrollsSideways = 128;
inline constexpr uint32_t kDigitsOnly = 0x100;
}  // namespace text_style

// Frame modifier bits of the toolkit's input.
namespace key_modifier {
inline constexpr uint32_t kCtrl = 1;
inline constexpr uint32_t kAlt = 2;
inline constexpr uint32_t kRightAlt = 8;
}  // namespace key_modifier

class TextFieldMeasure {
 public:
  virtual ~TextFieldMeasure() = default;
  // Whether the whole text fits the field (its width, or for several lines
  // its height as well).
  virtual bool Fits(std::string_view text) const = 0;
  // How many characters from `first` on the field shows.
  virtual int32_t ShownCount(std::string_view text, int32_t first) const = 0;
};

class TextFieldEdit {
 public:
  TextFieldEdit(uint32_t style, int32_t maxLength);

  // Cut to the maximum length; the caret stays within the new text.
  void SetText(std::string_view text);
  // A new maximum keeps the text, cut to it.
  void SetMaxLength(int32_t maxLength);

  // A key (virtual-key code) or typed character of this frame, with the
  // frame's modifiers and the time; true when the field is to be redrawn.
  bool KeyChar(uint32_t key, uint32_t character, uint32_t modifiers, uint32_t now,
               const TextFieldMeasure& measure);

  // The caret blinks with a period of a second, visible in the first half
  // after each key.
  bool CaretVisible(uint32_t now) const { return (now - caretTime_) % 1000 < 500; }

  const std::string& text() const { return text_; }
  int32_t caret() const { return caret_; }
  int32_t firstShown() const { return firstShown_; }
  int32_t maxLength() const { return maxLength_; }
  uint32_t style() const { return style_; }
  void SetCaret(int32_t index);

 private:
  bool HandleKey(uint32_t key, uint32_t modifiers);
  bool Type(char character, const TextFieldMeasure& measure);
  void AdjustScroll(const TextFieldMeasure& measure);
  int32_t length() const { return int32_t(text_.size()); }
  bool IsWordStart(int32_t index) const;

  uint32_t style_;
  int32_t maxLength_;
  std::string text_;
  int32_t caret_ = 0;
  int32_t firstShown_ = 0;
  uint32_t caretTime_ = 0;
};

}  // namespace shell
