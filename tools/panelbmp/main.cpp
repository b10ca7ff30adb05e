// panelbmp FONT_FOLDER DIRECTORY: draws the cockpit panels' dial faces, plates,
// counter digits and the sight's ring (PanelFaces.h) into DIRECTORY, with the
// bold DejaVu Sans of FONT_FOLDER.
#include <cstdio>
#include <string>

#include "gfx/GFXBitmap.h"
#include "tools/panelbmp/PanelFaces.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: panelbmp FONT_FOLDER DIRECTORY\n");
    return 2;
  }
  const std::vector<panelbmp::Picture> pictures = panelbmp::drawPanels(argv[1]);
  if (pictures.empty()) {
    std::fprintf(stderr, "panelbmp: cannot read the fonts of %s\n", argv[1]);
    return 1;
  }
  const std::string folder = argv[2];
  bool ok = true;
  for (const panelbmp::Picture& p : pictures) {
    // "PBMP" keeps the bitmap's flags: the sight's ring is drawn see-through.
    const std::string path = folder + "/" + p.name;
    if (!writeBitmapToFile(p.bitmap.get(), path.c_str(), 0)) {
      std::fprintf(stderr, "panelbmp: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
