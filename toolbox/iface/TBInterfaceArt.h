#pragma once
// The art of an interface: the frames and sequences of the one animation file
// an interface file names. Buttons reach the animation only through this.

#include <cstdint>

#include "toolbox/draw/TBGeometry.h"

class TBInterfaceArt {
 public:
  virtual ~TBInterfaceArt() = default;
  // The first frame and the number of frames of a sequence (0 when absent).
  virtual int32_t SequenceStart(uint32_t sequenceId) = 0;
  virtual int32_t SequenceLength(uint32_t sequenceId) = 0;
  // Draws a frame into the current buffer with its origin at (x, y).
  virtual bool DrawFrame(int32_t frame, int32_t x, int32_t y, uint32_t flags) = 0;
  // The frame's rectangle relative to its origin.
  virtual bool GetFrameRect(int32_t frame, TBRect* rect) = 0;
  // Gives the reference back.
  virtual void Release() = 0;
};

// Loads an interface's art by file name; null when there is none. The
// animation file by default (TBLoadAnimationArt); a test may put its own art
// here and give the default back.
extern TBInterfaceArt* (*TBLoadInterfaceArt)(const char* name);
