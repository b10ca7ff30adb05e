#pragma once
// A shell screen's interface: the toolkit's interface that also makes the
// shell's own controls from the file, loads from the file's own folder,
// draws into the main buffer or a buffer of its own, and hands every
// control's use to the screen's handler.

#include <cstdint>

#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/iface/TBInterface.h"

class TBFile;
class TBIButton;

namespace shell {

// How an interface is shown (the type bits of Create).
namespace interface_type {
inline constexpr uint32_t kOwnBuffer = 0x1;    // a buffer of its own (dialogs, popups)
inline constexpr uint32_t kAtOrigin = 0x2;     // its buttons moved to start at (0, 0)
inline constexpr uint32_t kKeepImage = 0x100;  // the buffer is not cleared
inline constexpr uint32_t kFullScreen = kAtOrigin;
inline constexpr uint32_t kDialog = kOwnBuffer | kAtOrigin;
}  // namespace interface_type

// A screen's handler: (control id, event flags) -> event flags.
using ScreenHandler = TBHotspot::LogicFunction;

// Makes a control of a button type the toolkit does not know, reading its
// record from the stream.
using ControlMaker = TBIButton* (*)(TBInterface* owner, uint16_t type, TBFile* stream);
// Adds a control type; null takes it away again. The text control and the
// shell's other controls are known from the start.
void SetControlMaker(uint16_t type, ControlMaker maker);

class ProgInterface : public TBInterface {
 public:
  // Null for no name, a file that does not load or no memory for the buffer.
  static ProgInterface* Create(const char* name, uint32_t type, ScreenHandler handler);
  ~ProgInterface() override;

  TBIButton* CreateButton(uint16_t type, TBFile* stream) override;
  const char* GetButtonTypeName(uint16_t type) override;
  const char* GetButtonTypeDescription(uint16_t type) override;

  bool ownBuffer() const { return ownBuffer_; }

 private:
  ProgInterface() = default;
  bool ownBuffer_ = false;
};

// The palette file of an interface: its file name without the folder, the
// extension replaced by ".pal".
void PaletteNameOf(const char* interfaceName, char* out, uint32_t size);

}  // namespace shell
