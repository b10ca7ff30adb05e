#include "Core/code/ResourceStream.h"
#include "gfx/GFXPalette.h"

void GFXPaletteHolder::load(const char* name) {
  release();
  if (name == nullptr) return;
  ResourceStream stream;
  if (stream.openFile(name)) palette_ = GFXPalette::load(&stream, 0);
}

void GFXPaletteHolder::release() {
  delete palette_;
  palette_ = nullptr;
}
