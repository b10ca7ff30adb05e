#pragma once
// The two factory tables that turn a description record into an object of
// the class its type id names: 40 control entries and 10 dialog entries.
// Entry 0 answers every type id that no other entry has.

#include <cstdint>

#include "simview/gui/GUIControlData.h"

class GUIControl;
class GUIDialog;

using GUIControlCreate = GUIControl* (*)(const GUIControlData& data);
using GUIDialogCreate = GUIDialog* (*)(const GUIControlData& data);

namespace guitype {
inline constexpr uint32_t kButton = 1;
inline constexpr uint32_t kText = 0x20;
inline constexpr uint32_t kEditBox = 0x80;
inline constexpr uint32_t kBitmap = 0x100;
inline constexpr uint32_t kBitmapButton = 0x20000;
inline constexpr uint32_t kMenuButton = 0x80000;
inline constexpr uint32_t kTextureButton = 0x100000;
inline constexpr uint32_t kMultiColorText = 0x400000;
inline constexpr uint32_t kMultiColorBlockText = 0x800000;
inline constexpr uint32_t kSlider = 0x10000000;
inline constexpr uint32_t kRadio = 0x20000000;
inline constexpr uint32_t kCheckBox = 0x40000000;
inline constexpr uint32_t kGroup = 0x80000000;

inline constexpr uint32_t kDialog = 1;
inline constexpr uint32_t kBitmapDialog = 2;
inline constexpr uint32_t kTextureDialog = 32;
}  // namespace guitype

// The first entry from index 1 on that is free or has the type takes it;
// false when every one is taken.
bool registerGUIControlType(uint32_t typeId, GUIControlCreate create);
bool registerGUIDialogType(uint32_t typeId, GUIDialogCreate create);
void unregisterGUIControlType(uint32_t typeId);
void unregisterGUIDialogType(uint32_t typeId);

GUIControl* createGUIControlFromData(const GUIControlData& data);
GUIDialog* createGUIDialogFromData(const GUIControlData& data);

// The two dialog and nine control types the program adds at start-up.
void registerExtendedGUITypes();
// Back to the built-in entries only (tests).
void resetGUIFactories();
