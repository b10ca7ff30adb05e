#pragma once
// An interface button: a hotspot that draws frames of a sequence of its
// interface's art at its position and, by default, reports clicks to its
// window as the button message.

#include <cstdint>

#include "toolbox/hotspots/TBHotspot.h"

class TBFile;
class TBInterface;

// Sent to the window of a button's buffer when its logic step runs:
// wParam the button id, lParam the result flags.
inline constexpr uint32_t kTBButtonMessage = 0x2400;

class TBIButton : public TBHotspot {
 public:
  // Reads the record (but for its type) from the stream in the format of the
  // interface version being loaded; a null stream leaves the defaults.
  TBIButton(TBInterface* owner, uint16_t type, TBFile* stream);

  void Draw() override;
  uint32_t Process(uint32_t input) override;
  uint32_t Logic(uint32_t result) override;
  void Move(int32_t dx, int32_t dy, bool keepOffsets) override;
  bool GetFrameRect(int32_t frame, TBRect* rect) override;
  // The record of the current version without its type.
  bool Save(TBFile* stream) override;

  static TBIButton* Find(uint32_t id);
  static bool GetRect(uint32_t id, TBRect* rect);
  static int32_t GetFirstFrame(uint32_t id);
  static int32_t SetFrame(uint32_t id, int32_t frame);
  static void EraseBackground(uint32_t id);

  // False when the stream ended inside the record.
  bool recordComplete() const { return complete_; }
  // Resolves the sequence through the interface's art.
  void ResolveSequence();
  int32_t lastFrame() const { return firstFrame + (frameCount > 0 ? frameCount - 1 : 0); }

  uint16_t type = 0;
  TBInterface* owner = nullptr;
  uint16_t sequenceId = 0;
  int32_t firstFrame = 0, frameCount = 0;
  int32_t drawnFrame = -1;
  int32_t currentFrame = 0;
  int32_t offsetX = 0, offsetY = 0;
  bool reverse = false;

 protected:
  // Readers of the record's fields; a short read marks the record incomplete.
  uint16_t ReadU16(TBFile* stream);
  int16_t ReadI16(TBFile* stream) { return int16_t(ReadU16(stream)); }
  uint32_t ReadU32(TBFile* stream);
  void Skip(TBFile* stream, uint32_t bytes);
  // A field of the record was damaged: the interface refuses the file.
  void MarkIncomplete() { complete_ = false; }
  // The common record as Save writes it, with the reverse flag given.
  bool SaveCommon(TBFile* stream, bool reverseFlag);
  // Steps the current frame one towards `target`; true when it changed.
  bool StepTowards(int32_t target);

 private:
  void ReadRecord(TBFile* stream);
  bool complete_ = true;
};

// A button that flips between its first and last frames at each click,
// playing the sequence between them.
class TBIToggleButton : public TBIButton {
 public:
  using TBIButton::TBIButton;
  uint32_t Process(uint32_t input) override;
};
