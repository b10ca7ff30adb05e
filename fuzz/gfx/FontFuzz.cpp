// Any bytes as a font file: loaded, every character looked up, and a font
// that is accepted stored and loaded back again.
#include <cstdlib>
#include <memory>
#include <vector>

#include "Core/code/AssertLog.h"
#include "Core/code/MemRWStream.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (AssertLog::setFlags(AssertLog::NoFile), true);
  (void)quiet;
  MemRWStream in;
  in.attachReadOnly(uint32_t(size), data);
  std::unique_ptr<GFXFont> font(GFXFont::load(&in));
  if (!font) return 0;
  for (int c = -1; c < 300; ++c) {
    GFXBitmap* sheet = nullptr;
    RectI box{};
    font->getCharMetrics(c, &sheet, &box, nullptr);
    // The glyph's box lies inside its sheet.
    if (sheet == nullptr || box.x0 < 0 || box.y0 < 0 || box.x1 >= sheet->width ||
        box.y1 >= sheet->height) {
      if (!(sheet != nullptr && (box.x1 < box.x0 || box.y1 < box.y0))) std::abort();
    }
  }
  char text[] = "wrap these few words";
  font->wrapText(text, 20);
  font->flags &= ~uint32_t(GFXFont::WideCharacters);
  (void)font->getStringWidth(text);
  std::vector<uint8_t> bytes(size * 2 + (1 << 20));
  MemRWStream out(uint32_t(bytes.size()), bytes.data());
  if (!font->store(&out)) return 0;  // an old font is never written
  MemRWStream again;
  again.attachReadOnly(out.getPosition(), bytes.data());
  std::unique_ptr<GFXFont> copy(GFXFont::load(&again));
  if (!copy) std::abort();
  return 0;
}
