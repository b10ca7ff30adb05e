#pragma once
// The shell's scrolling list: an interface button that keeps the top row,
// the selection and the row under the mouse, takes the scrolling keys while
// it holds the capture and plays its hover and select sounds. What the rows
// are and how they look is the derived list's.

#include <cstdint>

#include "toolbox/iface/TBIButton.h"

// Row states of DrawItems.
inline constexpr uint32_t kKVRowHover = 0x1;
inline constexpr uint32_t kKVRowSelected = 0x2;
inline constexpr uint32_t kKVRowErase = 0x8;        // the row's place, without its text
inline constexpr uint32_t kKVRowBackground = 0x10;  // the whole list's background

// A hotspot flag: a string list loads its renderer's font or bitmap.
inline constexpr uint32_t kKVLoadRendererResource = 0x80000000u;

inline constexpr int32_t kKVNoSelection = -10;
inline constexpr int32_t kKVNoSound = -1;

class KelvaroListBox : public TBIButton {
 public:
  KelvaroListBox(TBInterface* owner, uint16_t type, TBFile* stream);

  void Draw() override;
  uint32_t Process(uint32_t input) override;
  bool Save(TBFile* stream) override;

  virtual bool DrawItems(int32_t index, uint32_t state) = 0;
  virtual bool GetItemRect(int32_t index, TBRect* rect) = 0;
  // Records the selection whatever it is; false outside the items, else
  // scrolls it into view.
  virtual bool SetSelection(int32_t index);

  // Page up and down, end, home, up and down move the top; true for them
  // whether or not it moved.
  bool HandleKey(uint32_t virtualKey);
  // The largest top: one row past the last full page.
  int32_t lastTop() const { return count - rowsPerPage + 1; }

  int32_t hoverSound = 3005, selectSound = 3001;
  int32_t count = 0;
  int32_t rowsDrawn = 0;
  int32_t rowsPerPage = 0;
  int32_t top = 0;
  int32_t selection = kKVNoSelection, previousSelection = kKVNoSelection;
  int32_t hover = -1, previousHover = -1;
  int32_t textOffset = 0;

 protected:
  // The common record and the two sounds, for the derived records.
  bool SaveListRecord(TBFile* stream);

 private:
  void LoseFocus();
};

// The list of a control id, or null.
KelvaroListBox* KVAsList(uint32_t id);
// Operations by control id; -1 or false when the id is no list.
int32_t KVListGetTop(uint32_t id);
bool KVListSetTop(uint32_t id, int32_t top);
int32_t KVListScrollUp(uint32_t id);
int32_t KVListScrollDown(uint32_t id);
