#pragma once
// The shell's text control: a text in the button's rectangle, drawn with a
// toolkit font, a bitmap font or the system text, with its colours, shadow,
// outline and alignment; an editable one is a field with a caret that takes
// the keys while it holds the mouse capture. Its editing rules are those of
// TextFieldEdit.

#include <cstdint>
#include <memory>
#include <string>

#include "shell/text/TextFieldEdit.h"
#include "toolbox/iface/TBIButton.h"

class TBTextControl;

namespace shell {

// The interface file's button type of the text control.
inline constexpr uint16_t kTextControlType = 10;

// Bits of the control's style beyond the editing ones.
namespace text_style {
inline constexpr uint32_t kOffsetOutline = 8;  // the text moves right for its outline
inline constexpr uint32_t kCentred = 16;
inline constexpr uint32_t kRightAligned = 32;
inline constexpr uint32_t kCentredVertically = 64;
inline constexpr uint32_t kConstructed = 74;  // what the constructor starts with
inline constexpr uint32_t kMasked = 0x200;    // each character shows as '*' (a password)
}  // namespace text_style

// The renderer kinds of the record.
enum class TextRenderer : uint32_t { kSystem = 0, kFont = 1, kBitmap = 2 };

inline constexpr uint32_t kNoColour = 0xFFFFFFFFu;
// A maximum length read from a file is held to this.
inline constexpr int32_t kTextLengthLimit = 4096;
inline constexpr uint32_t kRendererNameMax = 260;

struct TextColours {
  uint32_t text = kNoColour, background = kNoColour, shadow = kNoColour, outline = kNoColour,
           highlight = kNoColour, caret = kNoColour;
};

class KVTextControl : public TBIButton {
 public:
  // Reads the record after the button's own; a null stream leaves an empty
  // label without text.
  KVTextControl(TBInterface* owner, uint16_t type, TBFile* stream);
  ~KVTextControl() override;

  void Draw() override;
  uint32_t Process(uint32_t input) override;
  bool Save(TBFile* stream) override;

  // Sets what a file's record holds (the interface tools make controls so).
  void Configure(uint32_t style, const TextColours& colours, int32_t maxLength, TextRenderer kind,
                 const char* rendererName, const char* text);
  void SetTextRenderer(TextRenderer kind, const char* name);
  TextRenderer GetTextRendererKind() const { return rendererKind_; }
  // A key or typed character; true when it changed what is shown.
  bool KeyChar(uint32_t key, uint32_t character);

  void SetText(const char* text);
  const char* Text() const { return edit_.text().c_str(); }
  // What the control shows of its text: the text, or as many '*' when masked.
  const std::string& ShownText();
  void SetHighlight(bool on);
  void SetMaxLength(int32_t length);
  int32_t maxLength() const { return edit_.maxLength(); }
  uint32_t style() const { return style_; }
  const TextColours& colours() const { return colours_; }
  int32_t caret() const { return edit_.caret(); }
  int32_t firstShown() const { return edit_.firstShown(); }
  bool caretShown() const { return caretShown_; }

  // The caret's position for a text index, relative to the control.
  void CaretPos(int32_t index, int32_t* px, int32_t* py);
  // The text index nearest a point relative to the control.
  int32_t HitTest(int32_t px, int32_t py);

 private:
  class Measure;
  bool editable() const { return (style_ & text_style::kEditable) != 0; }
  uint32_t RendererStyle() const;
  void PrepareRenderer(const char* text);
  void LoseFocus();
  void RequestCursor(bool over);
  void ReadControlRecord(TBFile* stream);

  uint32_t style_ = text_style::kConstructed;
  TextColours colours_;
  TextFieldEdit edit_{0, 0};
  TextRenderer rendererKind_ = TextRenderer::kSystem;
  std::unique_ptr<TBTextControl> renderer_;
  char rendererName_[kRendererNameMax + 1] = {};
  void* ownedResource_ = nullptr;  // the font or bitmap the control holds a reference to
  std::string masked_;             // the shown text of a masked control
  bool highlight_ = false;
  bool caretShown_ = false;
  bool ibeamShown_ = false;  // this field asked for the I-beam last
};

// The text control of an id, or null.
KVTextControl* FindTextControl(uint32_t id);
// Operations by control id; nothing (0, null) for an id that names no text control.
bool KVTextSetText(uint32_t id, const char* text);
const char* KVTextGetText(uint32_t id);
bool KVTextSetHighlight(uint32_t id, bool on);

}  // namespace shell
