// Player picture chunks of any bytes: the input cut into messages of 120
// bytes (the last one as long as what is left), each handed to one
// collector, which takes the picture out whenever one completes.

#include "gfx/GFXBitmap.h"
#include "net/messages/BitmapChunks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kMessage = 120;
  NetMsg::BitmapChunks chunks;
  for (size_t at = 0; at < size; at += kMessage) {
    const size_t length = std::min(kMessage, size - at);
    if (chunks.take(data + at, int(length)) == NetMsg::BitmapChunks::kComplete) {
      const std::unique_ptr<GFXBitmap> picture = chunks.takeBitmap();
      if (!picture || picture->width < 1 || picture->height < 1) __builtin_trap();
    }
  }
  return 0;
}
