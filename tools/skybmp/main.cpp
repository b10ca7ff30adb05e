// skybmp DIRECTORY: writes the sky's "Sun.bmp" and the moon's phases
// "Moon00d.bmp" to "Moon07n.bmp" (d by day, n by night), the flare ring
// "solring.bmp", the clouds' "scud0.bmp", and the effects' "blastrng.bmp"
// and "BltFlame.bmp", the in-flight menus' "testSquare.bmp" and the Glide
// mouse pointer "cursor.bmp" into DIRECTORY.
#include <cstdio>
#include <string>

#include "gfx/GFXBitmap.h"
#include "tools/skybmp/CursorArrow.h"
#include "tools/skybmp/MenuSquare.h"
#include "tools/skybmp/SkyBitmaps.h"

namespace {

bool write(const GFXBitmap* bitmap, const std::string& path) {
  if (bitmap && writeBitmapToFile(bitmap, path.c_str(), GFXBitmap::kWriteWindows)) return true;
  std::fprintf(stderr, "skybmp: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skybmp DIRECTORY\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = write(skybmp::sunBitmap().get(), folder + "/Sun.bmp");
  for (int phase = 0; phase < skybmp::kMoonPhases; ++phase) {
    for (bool night : {false, true}) {
      const std::string name = "Moon0" + std::to_string(phase) + (night ? "n" : "d") + ".bmp";
      ok = write(skybmp::moonBitmap(phase, night).get(), folder + "/" + name) && ok;
    }
  }
  ok = write(skybmp::sunRingBitmap().get(), folder + "/solring.bmp") && ok;
  ok = write(skybmp::cloudBitmap().get(), folder + "/scud0.bmp") && ok;
  ok = write(skybmp::blastRingBitmap().get(), folder + "/blastrng.bmp") && ok;
  ok = write(skybmp::tracerFlameBitmap().get(), folder + "/BltFlame.bmp") && ok;
  ok = write(skybmp::menuSquareBitmap().get(), folder + "/testSquare.bmp") && ok;
  ok = write(skybmp::cursorArrowBitmap().get(), folder + "/cursor.bmp") && ok;
  return ok ? 0 : 1;
}
