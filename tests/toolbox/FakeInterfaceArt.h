#pragma once
// Art for interface tests: sequence s starts at frame 10 * s and has the
// length the test gives; drawing a frame fills its rectangle with the frame
// number as colour and logs it.

#include <map>
#include <string>
#include <vector>

#include "toolbox/draw/TBBuffer.h"
#include "toolbox/iface/TBInterfaceArt.h"

class FakeInterfaceArt : public TBInterfaceArt {
 public:
  int32_t SequenceStart(uint32_t s) override { return lengths.count(s) ? int32_t(10 * s) : 0; }
  int32_t SequenceLength(uint32_t s) override { return lengths.count(s) ? lengths[s] : 0; }
  bool DrawFrame(int32_t frame, int32_t x, int32_t y, uint32_t) override {
    drawn.push_back(std::to_string(frame) + "@" + std::to_string(x) + "," + std::to_string(y));
    TBBuffer* b = TBBuffer::Current();
    uint32_t fill = b->SetFlags(kTBFill);
    b->SetColor(colourOf(frame));
    b->DrawRect({x, y, frameWidth, frameHeight});
    if (!fill) b->ClearFlags(kTBFill);
    return true;
  }
  bool GetFrameRect(int32_t, TBRect* rect) override {
    *rect = {0, 0, frameWidth, frameHeight};
    return true;
  }
  void Release() override { ++released; }

  // A colour of its own for every frame (RGB555).
  static uint32_t colourOf(int32_t frame) {
    return kTBRGBColour | (uint32_t(frame) * 0x0C63u & 0x7FFF);
  }

  std::map<uint32_t, int32_t> lengths;
  std::vector<std::string> drawn;
  int32_t frameWidth = 8, frameHeight = 6;
  int released = 0;

  // The one art every interface of a test loads.
  static FakeInterfaceArt*& Installed() {
    static FakeInterfaceArt* art = nullptr;
    return art;
  }
  static TBInterfaceArt* Load(const char*) { return Installed(); }
};
