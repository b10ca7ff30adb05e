/*
 * Type ids are looked up in two static tables whose entries hold a creating function, and the
 * create functions run what they find on the given record. Each table starts with its built-in
 * entries when first used. Registering, unregistering and resetting change these same tables, so
 * they affect every later creation.
 */
#include "simview/gui/GUIFactory.h"

#include <array>
#include <new>

#include "simview/gui/GUIBasicControls.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIEditBox.h"
#include "simview/gui/GUIExtendedControls.h"

namespace {

// A type id of 0 marks a free entry, so 0 cannot serve as a real type. add and remove start at
// index 1 and leave the fallback in entry 0 untouched.
template <typename Create, size_t N>
struct FactoryTable {
  struct Entry {
    uint32_t typeId = 0;
    Create create = nullptr;
  };
  std::array<Entry, N> entries{};

  bool add(uint32_t typeId, Create create) {
    for (size_t i = 1; i < N; ++i) {
      if (entries[i].typeId == 0 || entries[i].typeId == typeId) {
        entries[i] = {typeId, create};
        return true;
      }
    }
    // A full table is left unchanged. Of the 40 control entries, 4 are built in and 9 are added at
    // start-up, which leaves 27; of the 10 dialog entries, 7 remain.
    return false;
  }
  void remove(uint32_t typeId) {
    for (size_t i = 1; i < N; ++i) {
      if (entries[i].typeId == typeId) {
        entries[i] = {};
        return;
      }
    }
  }
  // The scan stops at the first free entry; entry 0 answers the rest.
  Create find(uint32_t typeId) const {
    if (entries[0].typeId == 0) return nullptr;
    for (size_t i = 1; i < N && entries[i].typeId != 0; ++i) {
      if (entries[i].typeId == typeId) return entries[i].create;
    }
    return entries[0].create;
  }
};

// Gives every class a creating function of the same signature, so that one table can hold them
// all. When memory for the object itself runs out, the result is null instead of an exception.
template <typename T, typename Base>
Base* make(const GUIControlData& data) {
  return new (std::nothrow) T(data);
}

using ControlTable = FactoryTable<GUIControlCreate, 40>;
using DialogTable = FactoryTable<GUIDialogCreate, 10>;

ControlTable builtInControls() {
  ControlTable t;
  // As entry 0 this is also the fallback, so a control record with an unknown type id becomes a
  // button.
  t.entries[0] = {guitype::kButton, make<GUIButton, GUIControl>};
  t.entries[1] = {guitype::kText, make<GUIText, GUIControl>};
  t.entries[2] = {guitype::kBitmap, make<GUIBitmap, GUIControl>};
  t.entries[3] = {guitype::kEditBox, make<GUIEditBox, GUIControl>};
  return t;
}

DialogTable builtInDialogs() {
  DialogTable t;
  t.entries[0] = {guitype::kDialog, make<GUIDialog, GUIDialog>};
  return t;
}

ControlTable& controlTable() {
  // Built on the first call, so a registration made during static initialisation already finds a
  // complete table.
  static ControlTable table = builtInControls();
  return table;
}

DialogTable& dialogTable() {
  static DialogTable table = builtInDialogs();
  return table;
}

}  // namespace

bool registerGUIControlType(uint32_t typeId, GUIControlCreate create) {
  return controlTable().add(typeId, create);
}
bool registerGUIDialogType(uint32_t typeId, GUIDialogCreate create) {
  return dialogTable().add(typeId, create);
}
void unregisterGUIControlType(uint32_t typeId) { controlTable().remove(typeId); }
void unregisterGUIDialogType(uint32_t typeId) { dialogTable().remove(typeId); }

GUIControl* createGUIControlFromData(const GUIControlData& data) {
  GUIControlCreate create = controlTable().find(data.typeId);
  return create ? create(data) : nullptr;
}

GUIDialog* createGUIDialogFromData(const GUIControlData& data) {
  GUIDialogCreate create = dialogTable().find(data.typeId);
  // Without a creating function a plain dialog is made, whereas a control in the same case gives
  // null. Either function can also return null for lack of memory, so callers must check.
  return create ? create(data) : new (std::nothrow) GUIDialog(data);
}

// A second call right after the first finds the same ids and rewrites their entries instead of
// taking new ones.
void registerExtendedGUITypes() {
  registerGUIDialogType(guitype::kBitmapDialog, make<GUIBitmapDlg, GUIDialog>);
  registerGUIDialogType(guitype::kTextureDialog, make<GUITextureDlg, GUIDialog>);
  registerGUIControlType(guitype::kBitmapButton, make<GUIBitmapButton, GUIControl>);
  registerGUIControlType(guitype::kMenuButton, make<GUIMenuButton, GUIControl>);
  registerGUIControlType(guitype::kTextureButton, make<GUITextureButton, GUIControl>);
  registerGUIControlType(guitype::kMultiColorText, make<GUIMultiColorText, GUIControl>);
  registerGUIControlType(guitype::kMultiColorBlockText, make<GUIMultiColorBlockText, GUIControl>);
  registerGUIControlType(guitype::kSlider, make<GUISliderControl, GUIControl>);
  registerGUIControlType(guitype::kRadio, make<GUIRadioControl, GUIControl>);
  registerGUIControlType(guitype::kCheckBox, make<GUICheckBoxControl, GUIControl>);
  registerGUIControlType(guitype::kGroup, make<GUIGroupControl, GUIControl>);
}

void resetGUIFactories() {
  controlTable() = builtInControls();
  dialogTable() = builtInDialogs();
}
