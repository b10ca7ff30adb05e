#pragma once
// A bevelled panel that owns a list of controls and a list of child dialogs,
// draws itself and then them, routes pointer, key and focus messages to
// them, can be moved and resized with the pointer and reports its own
// events to its callback. The bitmap dialogs show a picture instead of the
// panel: at its natural size, or stretched over the dialog.

#include <cstdint>

#include "simview/gui/GFXSprite.h"
#include "simview/gui/GUIControlData.h"
#include "simview/gui/GUIRef.h"
#include "simview/gui/GuiTypes.h"

class GFXBitmap;
class GFXFont;
class GUIControl;
class StreamIO;

class GUIDialog : public GFXSprite {
 public:
  GUIDialog();
  explicit GUIDialog(const GUIControlData& data);
  ~GUIDialog() override;
  GUIDialog(const GUIDialog&) = delete;
  GUIDialog& operator=(const GUIDialog&) = delete;

  void draw(GFXSurface* surface, const Point2I& origin) override;
  virtual void render(GFXSurface* surface, const Point2I& origin);
  virtual bool writeData(StreamIO& stream);
  virtual uint32_t getDataSize() { return 0; }
  virtual GUIParam onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2);

  GUIControl* findControl(uint32_t controlId) const;
  GUIDialog* findDialog(uint32_t dialogId);
  // Moves the focus to the control (it may come from outside the list: this
  // is how a dialog receives a new control); an unknown id or none leaves
  // no control focused.
  void setFocus(GUIControlRef control);
  void deleteControl(uint32_t controlId);
  void deleteAllControls();
  void addChildDialog(GUIDialog* child);
  GUIDialog* removeChildDialog(uint32_t childId);  // the child, not deleted
  void setTitle(const char* text);
  // Replaces the callback through the tree wherever it was the old one.
  void setCallback(GUICallback function);
  // None: the dialog itself, as setCallback.
  void setControlCallback(GUIControlRef control, GUICallback function);
  const RectI& getRect() const { return rect; }
  GUIControl* focusedControl() const { return controls; }

  bool write(StreamIO& stream);
  uint32_t getChunkSize();
  GUIControlData describe() const;

  uint32_t id = 0;
  uint32_t style = 0;
  uint32_t typeId = 0;
  GUIDialog* childDialogs = nullptr;  // the frontmost child first
  GUIControl* controls = nullptr;     // the focused control first
  GUIDialog* activeChild = nullptr;
  GUIControl* hoverControl = nullptr;
  char* title = nullptr;  // owned
  GFXFont* font = nullptr;
  GUICallback callback = defaultGUICallback;
  uint32_t cursorSet = 0;
  GUIDialog* prev = nullptr;
  GUIDialog* next = nullptr;

 protected:
  int32_t notify(void* about, uint32_t message, GUIParam p1, GUIParam p2) {
    return callback(about, message, p1, p2);
  }

 private:
  Point2I originFor(GUIParam p2) const;
  GUIParam press(uint32_t message, GUIParam p1, GUIParam p2, uint32_t dragFlag);
  GUIParam release(uint32_t message, GUIParam p1, GUIParam p2);
  GUIParam pointerMove(GUIParam p1, GUIParam p2);
  GUIParam hitTestTree(GUIParam p1, GUIParam p2);
  GUIParam passOn(uint32_t message, GUIParam p1, GUIParam p2);
  bool dragTo(const Point2I& pointer);
};

class GUIBitmapDlg : public GUIDialog {
 public:
  using GUIDialog::GUIDialog;
  void draw(GFXSurface* surface, const Point2I& origin) override;
  // Resizes the dialog to the bitmap.
  virtual void setBitmap(GFXBitmap* picture);
  GFXBitmap* bitmap = nullptr;  // not owned
};

class GUITextureDlg : public GUIBitmapDlg {
 public:
  using GUIBitmapDlg::GUIBitmapDlg;
  void draw(GFXSurface* surface, const Point2I& origin) override;
  void setBitmap(GFXBitmap* picture) override;  // keeps the dialog's size
};
