#pragma once
// Every clickable or drawable element of the shell's screens is a hotspot: a
// rectangle in a buffer with an id, an interface group, flags, a redraw
// counter and three hooks (draw, process, logic). All registered hotspots
// live in one list sorted by descending group, then descending id, so input
// reaches the newest interface first and drawing, from the tail, paints it
// last. The list never owns its hotspots.

#include <cstdint>

#include "toolbox/draw/TBGeometry.h"

class TBBuffer;
class TBFile;

// Hotspot flags.
inline constexpr uint32_t kTBHotAlways = 0x1;  // processed every frame, mouse over it or not
inline constexpr uint32_t kTBHotNew = 0x2;     // registered since the last input pass
inline constexpr uint32_t kTBHotHidden = 0x4;
inline constexpr uint32_t kTBHotDisabled = 0x8;
inline constexpr uint32_t kTBHotDefault = 0x10;  // chosen by Enter
inline constexpr uint32_t kTBHotCancel = 0x20;   // chosen by Escape
inline constexpr uint32_t kTBHotErase = 0x40;    // erase the background before a new frame
inline constexpr uint32_t kTBHotFocusable = 0x80;
inline constexpr uint32_t kTBHotButton = 0x100;  // an interface button
inline constexpr uint32_t kTBHotAnimate = 0x200;
inline constexpr uint32_t kTBHotNoProcess = 0x400;  // the input is the result

// Input of a process step.
inline constexpr uint32_t kTBInOver = 0x1;
inline constexpr uint32_t kTBInLoseFocus = 0x2;  // loses the focus or the capture
inline constexpr uint32_t kTBInGainFocus = 0x4;
inline constexpr uint32_t kTBInDestroy = 0x8;  // an edit button drops its widget
// Result bits of a process step.
inline constexpr uint32_t kTBResConsumed = 0x100;  // the input pass stops
inline constexpr uint32_t kTBResLogic = 0x200;     // run the logic step

// Options of TBHotspot::HandleKey.
inline constexpr uint32_t kTBKeyBackwards = 0x4;
inline constexpr uint32_t kTBKeyAllGroups = 0x100;
inline constexpr uint32_t kTBKeyTabGroup = 0x200;
inline constexpr uint32_t kTBKeyWrap = 0x400;
inline constexpr uint32_t kTBKeyFollowMouse = 0x800;
inline constexpr uint32_t kTBKeyFollowCapture = 0x1000;
inline constexpr uint32_t kTBKeyFollowActiveWindow = 0x2000;
inline constexpr uint32_t kTBKeyMovePointer = 0x4000;
inline constexpr uint32_t kTBKeyPress = 0x8000;
inline constexpr uint32_t kTBKeyDoubleClick = 0x10000;

struct TBPropertyPage;

class TBHotspot : public TBRect {
 public:
  using DrawFunction = void (*)(TBHotspot* hotspot);
  using ProcessFunction = uint32_t (*)(TBHotspot* hotspot, uint32_t input);
  using LogicFunction = uint32_t (*)(uint32_t id, uint32_t result);

  TBHotspot() = default;
  TBHotspot(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t id, uint32_t group);
  virtual ~TBHotspot() = default;
  TBHotspot(const TBHotspot&) = delete;
  TBHotspot& operator=(const TBHotspot&) = delete;

  // The behaviour, used where the hook of the same role is null.
  virtual void Draw() {}
  virtual uint32_t Process(uint32_t input) { return input; }
  virtual uint32_t Logic(uint32_t result) { return result; }
  virtual void Move(int32_t dx, int32_t dy, bool keepOffsets);
  virtual void Resize(int32_t dw, int32_t dh);
  virtual bool GetFrameRect(int32_t frame, TBRect* rect);
  virtual void Enable(bool enable) { (void)enable; }
  virtual int32_t GetPropertyPage(TBPropertyPage* page) {
    (void)page;
    return 0;
  }
  virtual bool Save(TBFile* stream) {
    (void)stream;
    return false;
  }

  // Registers the hotspot, or a chain of them linked through next(): the
  // number registered. An id in use is refused; id 0 takes the largest + 1.
  static int32_t Register(TBHotspot* hotspot);
  // Removes the hotspot of the id, or with id 0 every one of the group, and
  // returns them chained in list order (null when none matched).
  static TBHotspot* Unregister(uint32_t id, uint32_t group);
  // With id 0, the first of the group.
  static TBHotspot* Find(uint32_t id, uint32_t group);
  static uint32_t GetFlags(uint32_t id, uint32_t group);
  // With id 0 every hotspot of the group; the new-flag is never changed.
  static uint32_t SetFlags(uint32_t bits, uint32_t id, uint32_t group);
  static uint32_t ClearFlags(uint32_t bits, uint32_t id, uint32_t group);
  static int32_t SetRedraw(int32_t count, uint32_t id, uint32_t group);

  // The frame's input pass over the groups from the minimum up.
  static void ProcessAll(uint32_t minimumGroup);
  // The process step, then the logic step when asked; 0 for an unknown id.
  static uint32_t Process(uint32_t id, uint32_t input);
  // Both 0: what needs drawing; an id: that hotspot (or the first of the
  // group); id 0: the whole group. The number drawn.
  static int32_t DrawAll(uint32_t id, uint32_t group);

  // Chains through selectNext() every hotspot from `first` on of the group
  // (0 any) whose flags share a bit with the mask (0 any).
  static TBHotspot* Select(TBHotspot* first, uint32_t group, uint32_t mask);
  // The first hotspot from `first` on under the mouse of this frame.
  static TBHotspot* FindAt(TBHotspot* first);
  static bool SetCapture(uint32_t id);
  static void ReassignOwner(TBBuffer* oldBuffer, TBBuffer* newBuffer);
  static uint32_t SetFocus(uint32_t id, bool movePointer);
  static uint32_t HandleKey(uint32_t key, uint32_t options);

  static TBHotspot* Head();
  static TBHotspot* Tail();
  // The hotspot that holds the mouse while a button is held on it.
  static TBHotspot* Captured();
  static void SetCaptured(TBHotspot* hotspot);
  static uint32_t Focus();
  // Empties the list and forgets capture and focus (tests, unload).
  static void ResetAll();

  TBHotspot* next() const { return next_; }
  TBHotspot* previous() const { return previous_; }
  TBHotspot* selectNext() const { return select_; }
  void SetNext(TBHotspot* next) { next_ = next; }  // builds a chain to register
  bool contains(int32_t px, int32_t py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }

  uint32_t id = 0;
  uint32_t group = 0;
  int32_t cursor = 0;  // requested while the mouse is over it; 0 none
  uint32_t flags = 0;
  int32_t redraw = 0;  // draw passes that still must draw it
  uint32_t tabGroup = 0;
  TBBuffer* buffer = nullptr;
  DrawFunction drawFunction = nullptr;
  ProcessFunction processFunction = nullptr;
  LogicFunction logicFunction = nullptr;

 private:
  friend struct TBHotspotList;
  TBHotspot* next_ = nullptr;
  TBHotspot* previous_ = nullptr;
  TBHotspot* select_ = nullptr;
};
