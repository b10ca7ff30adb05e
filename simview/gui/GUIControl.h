#pragma once
// The base of every control: an id, a caption with a font, the callback that
// receives its notifications, the links of the list it lives in, its chunk
// in GUI files, and the message handler that turns GUI messages into
// changes of the flag word.

#include <cstdint>

#include "simview/gui/GFXSprite.h"
#include "simview/gui/GUIControlData.h"
#include "simview/gui/GuiTypes.h"

class GFXBitmap;
class GFXFont;
class StreamIO;

class GUIControl : public GFXSprite {
 public:
  GUIControl();
  explicit GUIControl(const GUIControlData& data);
  ~GUIControl() override;
  GUIControl(const GUIControl&) = delete;
  GUIControl& operator=(const GUIControl&) = delete;

  void draw(GFXSurface* surface, const Point2I& origin) override;

  // The class's extra data in its chunk; no class here has any.
  virtual bool writeData(StreamIO& stream);
  virtual uint32_t getDataSize() { return 0; }
  // Answers only messages addressed to the control itself.
  virtual GUIParam onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2);
  virtual void setText(const char* text);
  // The picture of the bitmap controls and buttons; the others keep none.
  virtual void setBitmap(GFXBitmap*) {}

  uint32_t getId() const { return id; }
  const char* getText() const { return text; }
  void setAlignment(uint32_t format) { textFormat = format; }
  void setColors(uint32_t fore, uint32_t back) {
    foreColor = fore;
    backColor = back;
  }
  void setColor(uint32_t fore) { foreColor = fore; }
  // Follows the pointer while moving or sizing; true when the move or resize
  // message was answered.
  bool dragTo(const Point2I& pointer);

  // The chunk of a GUI file: "PCTL" with "head" and "data".
  bool write(StreamIO& stream);
  uint32_t getChunkSize();
  GUIControlData describe() const;

  uint32_t id = 0;
  uint32_t style = 0;
  uint32_t typeId = 0;
  GFXFont* font = nullptr;
  uint32_t textFormat = 12;  // centred in the rectangle
  GUICallback callback = defaultGUICallback;
  uint32_t foreColor = 255;
  uint32_t backColor = 0;
  uint32_t cursorSet = 0;
  char* text = nullptr;  // owned
  GUIControl* next = nullptr;
  GUIControl* prev = nullptr;

 protected:
  int32_t notify(uint32_t message, GUIParam p1, GUIParam p2) {
    return callback(this, message, p1, p2);
  }
  // The press of the left button, shared by the classes that keep it.
  GUIParam leftPress(GUIParam point);
  // The hit test with cursor feedback of the interactive controls.
  GUIParam hitTestWithCursor(GUIParam point, GUIParam origin);
};

// A heap copy (new[]) of the text, none for none.
char* guiCopyText(const char* text);

// A text into a rectangle with the control's format word.
void guiDrawText(GFXSurface* surface, GFXFont* font, uint32_t format, const RectI& box,
                 const char* text);
// A filled panel with its outline and two-pixel bevel: top and right edges
// light, left and lower edges dark.
void guiDrawPanel(GFXSurface* surface, const RectI& r, uint8_t light, uint8_t dark);
void guiDrawLine(GFXSurface* surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                 uint8_t colour);
