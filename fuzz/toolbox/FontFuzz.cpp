// Any bytes as a "TBF:" font file: refused, or a font whose every glyph
// lies inside its data, measured and drawn into both depths of buffer.

#include <cstdlib>

#include "fuzz/toolbox/FuzzFile.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/fonts/TBFont.h"
#include "toolbox/fonts/TBFontData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBFontData parsed;
  if (TBParseFont(data, size, &parsed)) {
    for (const TBGlyph& g : parsed.glyphs) {
      const uint64_t bytes = uint64_t(TBFontData::RowBytes(g, parsed.coverage())) * g.rows;
      if (bytes != 0 && TBFontData::StartByte(g, parsed.coverage()) + bytes > parsed.data.size())
        std::abort();
    }
  }
  FuzzFile file("tbf", data, size);
  TBFont* font = TBFont::Create(file.path());
  if (font == nullptr) return 0;
  char text[257];
  for (int i = 0; i < 256; ++i) text[i] = char(i == 0 ? ' ' : i);
  text[256] = 0;
  font->GetStringWidth(text, true);
  for (int bits : {8, 16}) {
    TBBuffer buffer(64, 32, bits, true);
    buffer.SetColor(bits == 8 ? 200 : kTBRGBColour | 0x7FFF);
    font->DrawString(&buffer, text, -40, 4);
    font->DrawString(&buffer, text + 32, 0, -3);
  }
  font->Release();
  return 0;
}
