#pragma once
// A player's picture in MSG_BITMAP_ATTACHED chunks: the pixels of an 8-bit
// bitmap, row after row without the rows' padding, run-length coded and
// cut into chunks of 111 bytes. The two bytes of the picture's header that
// each chunk carries are its width and height, so that the receiver can
// rebuild it. `BitmapChunks` is the receiving side: it collects the chunks
// of one picture and decodes them once all have come.

#include <cstdint>
#include <memory>
#include <vector>

class GFXBitmap;

namespace NetMsg {

// The largest side a chunk's header byte can give.
inline constexpr int32_t kLargestBitmapSide = 255;

// The run-length code of the bitmap's rows; empty when the bitmap is not an
// 8-bit one of 1 to 255 pixels a side.
std::vector<uint8_t> encodeBitmapPixels(const GFXBitmap& bitmap);

class BitmapChunks {
 public:
  enum Result { kWaiting, kComplete, kRefused };

  // One received message: kRefused for a chunk that cannot be one of a
  // picture (short, a count of 0, an index past the count, a header unlike
  // the chunks before it: those are dropped and the collection starts over),
  // kComplete when it was the last one missing and the picture decoded.
  Result take(const uint8_t* payload, int length);
  // The decoded picture (8-bit, no palette), once complete; the caller owns it.
  std::unique_ptr<GFXBitmap> takeBitmap();
  uint8_t playerId() const { return playerId_; }

 private:
  void restart();
  bool decode();

  uint8_t playerId_ = 0;
  int count_ = 0;
  int width_ = 0, height_ = 0;
  int received_ = 0;
  std::vector<uint8_t> code_;  // count x 111 bytes, the chunks in their places
  std::vector<bool> have_;
  std::unique_ptr<GFXBitmap> bitmap_;
};

}  // namespace NetMsg
