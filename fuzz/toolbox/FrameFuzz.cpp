// Any bytes as a bitmap frame's data (both layouts, both depths) and as an
// LZ block: the readers refuse or decode within their bounds, and a frame
// written back reads as the same pixels.

#include <cstdlib>
#include <vector>

#include "toolbox/bitmaps/TBFrameData.h"
#include "toolbox/bitmaps/TBLZ.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out(size_t(size) * 4 + 16);
  int64_t n = TBLZDecode(data, size, out.data(), out.size());
  if (n > int64_t(out.size())) std::abort();
  // Frames of up to 32767 x 32767 are legal; the fuzzer keeps to small ones.
  if (size >= 4 && size_t(data[0] | data[1] << 8) * size_t(data[2] | data[3] << 8) > (1u << 22))
    return 0;
  for (bool oldLayout : {false, true})
    for (int bytes : {1, 2}) {
      TBDecodedFrame frame;
      if (!TBReadFrameData(data, size, oldLayout, bytes, &frame)) continue;
      if (frame.pixels.size() != size_t(frame.stride) * size_t(frame.height)) std::abort();
      if (frame.pixels.size() > (1u << 16)) continue;  // keep the round trip quick
      std::vector<uint8_t> again = TBWriteFrameData(frame.width, frame.height, bytes,
                                                    frame.pixels.data(), frame.stride, true);
      TBDecodedFrame back;
      if (!TBReadFrameData(again.data(), again.size(), false, bytes, &back)) std::abort();
      // Padding bytes of the stride are not kept; compare the rows.
      for (int r = 0; r < frame.height; ++r)
        for (int c = 0; c < frame.width * bytes; ++c)
          if (back.pixels[size_t(r * frame.stride + c)] !=
              frame.pixels[size_t(r * frame.stride + c)])
            std::abort();
    }
  return 0;
}
