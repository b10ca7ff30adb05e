#pragma once
// A toolkit bitmap's frames drawn by the toolkit's own drawing from a text
// description, one command a line ('#' starts a comment):
//   depth 8|16               the pixels' depth (default 8)
//   colour INDEX #RRGGBB     a palette entry (8-bit pictures carry the palette)
//   map INDEX INDEX          an entry of the remap table (else the identity)
//   font FILE                the toolkit font of the text commands
//   frame W H                starts a frame, all colour 0 (transparent)
//   fill COLOUR              the whole frame
//   rect X Y W H COLOUR      a filled rectangle
//   outline X Y W H COLOUR   its outline
//   gradient X Y W H COLOUR COLOUR [across]   top to bottom, or left to right
//   text X Y COLOUR TEXT     the rest of the line, in the font
// A colour is a palette index, or #RRGGBB in a 16-bit picture.

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/palette/TBPalette.h"

struct PictureFrame {
  int width = 0, height = 0;
  int32_t stride = 0;
  std::vector<uint8_t> pixels;
};

struct Picture {
  int bytesPerPixel = 1;
  bool hasPalette = false;
  TBPaletteEntry palette[TBPalette::kEntries] = {};
  uint8_t map[256] = {};
  bool hasMap = false;
  std::vector<PictureFrame> frames;
};

// False with "line N: ..." in error. Font files are named relative to `folder`.
bool drawPicture(const std::string& description, const std::string& folder, Picture& picture,
                 std::string& error);
