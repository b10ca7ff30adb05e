#pragma once
// An edit button: an edit field of ours laid over the button's rectangle,
// whose text the shell reads and writes through a buffer of its own, with
// an edit style and text and background colours from the record.

#include "platform/Window.h"
#include "toolbox/iface/TBIButton.h"

class TBIEditButton : public TBIButton {
 public:
  TBIEditButton(TBInterface* owner, uint16_t type, TBFile* stream);
  ~TBIEditButton() override;

  void Draw() override;
  uint32_t Process(uint32_t input) override;
  void Move(int32_t dx, int32_t dy, bool keepOffsets) override;
  void Resize(int32_t dw, int32_t dh) override;
  void Enable(bool enable) override;
  // The page for an interface editor: colours and style (TBButtonPages.cpp).
  int32_t GetPropertyPage(TBPropertyPage* page) override;
  // The common record with the reverse flag 0, then style and colours.
  bool Save(TBFile* stream) override;

  void CreateEditWindow();
  // The caller's text buffer, which follows the field (null: none).
  void SetTextBuffer(char* text, uint32_t size);
  static void SetColors(uint32_t id, uint32_t textColour, uint32_t backgroundColour);
  // Command messages of the windows an edit button lies in.
  static intptr_t OnCommand(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                            intptr_t lParam);

  static constexpr uint32_t kReadOnly = 0x800;
  // A button flag: the logic step runs after every change of the text.
  static constexpr uint32_t kLogicOnChange = 0x80000000u;

  plat::WindowHandle editWindow;
  char* text = nullptr;
  uint32_t textSize = 0;
  uint32_t style = 0;
  uint32_t textColour = 0, backgroundColour = 0;

 private:
  void PlaceEditWindow();
  bool created_ = false;
};

// Whether the hotspot is an edit button.
TBIEditButton* TBAsEditButton(TBHotspot* hotspot);
