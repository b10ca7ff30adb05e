#pragma once
// A list of text items, each with a data word, drawn row by row with a text
// renderer (a toolkit font, a bitmap font or the system's text) in colours
// for normal, selected, hovered and marked rows over an optional background.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/controls/lists/KelvaroListBox.h"

class TBTextControl;
class TBResource;

inline constexpr uint32_t kKVRendererFont = 1;
inline constexpr uint32_t kKVRendererBitmap = 2;
inline constexpr uint32_t kKVRendererText = 0;  // the system's text
inline constexpr uint32_t kKVUnsetColour = 0xFFFFFFFFu;
// An item whose data word has this bit shows in the marked colour.
inline constexpr uint32_t kKVItemMarked = 0x10;
inline constexpr size_t kKVRendererNameMax = 260;

class KelvaroStringList : public KelvaroListBox {
 public:
  KelvaroStringList(TBInterface* owner, uint16_t type, TBFile* stream);
  ~KelvaroStringList() override;

  bool DrawItems(int32_t index, uint32_t state) override;
  bool GetItemRect(int32_t index, TBRect* rect) override;
  bool Save(TBFile* stream) override;

  void SetTextRenderer(uint32_t kind, const char* name);
  uint32_t GetTextRendererKind() const;
  // The shown text (past the text offset, at most to the last character).
  const char* GetString(int32_t index) const;
  int32_t AddString(const char* text, uint32_t data);
  // Word-wraps the text at the list's width, one item a line.
  int32_t AddWrappedString(const char* text, uint32_t data);
  int32_t RemoveString(int32_t index);
  int32_t FindString(const char* text) const;
  void Clear();
  void SetGrowth(int32_t step, uint32_t growable);
  int32_t Grow();
  uint32_t GetItemData(int32_t index) const;

  uint32_t normalColour = 0, selectedColour = kKVUnsetColour, hoverColour = kKVUnsetColour;
  uint32_t markedColour = kKVUnsetColour, backgroundColour = kKVUnsetColour;
  int32_t growthStep = 20;
  bool growable = true;
  int32_t capacity = 0;
  std::string rendererName;  // as the record named it
  TBTextControl* renderer() const { return renderer_.get(); }

 private:
  struct Item {
    std::string text;
    uint32_t data = 0;
  };
  uint32_t ColourFor(int32_t index, uint32_t state) const;
  void Restore();

  std::vector<Item> items_;
  std::unique_ptr<TBTextControl> renderer_;
  uint32_t rendererKind_ = kKVRendererText;
  TBResource* resource_ = nullptr;  // the renderer's font or bitmap, owned
};

// The string list of a control id, or null.
KelvaroStringList* KVAsStringList(uint32_t id);
