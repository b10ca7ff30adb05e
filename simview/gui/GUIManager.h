#pragma once
// The root of a GUI: the top-level dialogs and the loose controls, the
// routing of every message, hover tracking, activation and focus, creation
// through the factory tables, and whole GUI files. One manager at a time is
// the current one; only it receives input.

#include <cstdint>

#include "Core/code/Rect.h"
#include "simview/gui/GUIControlData.h"
#include "simview/gui/GUIRef.h"
#include "simview/gui/GuiTypes.h"

class GUIControl;
class GUIDialog;
class StreamIO;
struct InputEvent;

// Whom sendMessage addresses: the manager itself, a dialog, or a dialog by
// its id (found anywhere in the tree).
class GUITarget {
 public:
  GUITarget() = default;                             // the manager
  GUITarget(GUIDialog* dialog) : dialog_(dialog) {}  // NOLINT: a dialog converts implicitly
  static GUITarget dialogId(uint32_t id) {
    GUITarget t;
    t.byId_ = true;
    t.id_ = id;
    return t;
  }
  bool isId() const { return byId_; }
  uint32_t id() const { return id_; }
  GUIDialog* dialog() const { return dialog_; }

 private:
  GUIDialog* dialog_ = nullptr;
  uint32_t id_ = 0;
  bool byId_ = false;
};

class GUIManager {
 public:
  using InputFilter = bool (*)(const InputEvent& event);

  GUIManager();
  explicit GUIManager(GUICallback callback);
  ~GUIManager();
  GUIManager(const GUIManager&) = delete;
  GUIManager& operator=(const GUIManager&) = delete;

  static GUIManager* create() { return new GUIManager; }
  static GUIManager* createFromFile(const char* name);
  static GUIManager* createFromStream(StreamIO& stream);
  static GUIManager* current();
  static void setCurrent(GUIManager* manager);
  static void releaseCurrent(GUIManager* manager);  // clears it when it is this one
  static void setInputFilter(InputFilter filter);
  static int handleInputEvent(const InputEvent& event);

  void clear();
  GUIDialog* createDialog(GUIControlData& data);
  GUIControl* createControl(GUIControlData& data);
  bool sendMessage(GUITarget target, uint32_t message, GUIParam p1 = 0, GUIParam p2 = 0);

  GUIDialog* findDialog(uint32_t dialogId) const;
  GUIControl* findControl(uint32_t dialogId, uint32_t controlId) const;
  void deleteControl(uint32_t dialogId, uint32_t controlId);
  void addDialog(GUIDialog* dialog);
  void addControl(GUIControl* control);
  bool setActiveDialog(GUIDialog* dialog, GUIControl* control);
  void setFocusControl(GUIControl* control);
  void setHover(GUIDialog* dialog, GUIControl* control);
  void trackHover(GUIParam point, GUIParam origin);
  void setCallback(GUICallback function);
  void setControlCallback(GUIDialogRef dialog, GUIControlRef control, GUICallback function);

  bool loadFile(const char* name);
  // The old file stays when the write fails.
  bool saveFile(const char* name);
  bool load(StreamIO& stream);
  bool write(StreamIO& stream);
  uint32_t getChunkSize();

  GUIDialog* dialogs = nullptr;  // the frontmost first
  GUIDialog* activeDialog = nullptr;
  GUIDialog* pointerDialog = nullptr;
  GUIDialog* hoverDialog = nullptr;
  GUIControl* controls = nullptr;
  GUIControl* focusControl = nullptr;
  GUIControl* hoverControl = nullptr;
  GUICallback callback = defaultGUICallback;
  RectI clipRect{0, 0, 0, 0};

 private:
  void bindInput(bool allActions);
  int32_t tell(uint32_t message) { return callback(this, message, 0, 0); }
  void convert(GUIParam point) const;
  void raise();
  bool press(uint32_t message, GUIParam p1, GUIParam p2);
  void inherit(GUIControlData& data) const;
  bool readChunks(class GUIChunkCursor& cursor, struct GUILoadCount& count, int depth);
};

// True while the in-flight GUI has a current dialog.
bool simGuiIsOpen();
