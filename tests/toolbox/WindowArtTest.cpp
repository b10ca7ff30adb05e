// The shell's kind of picture, end to end: a font, a bitmap and an
// animation made by the art tools, drawn into a 16-bit window buffer with
// a text control, presented on the offscreen driver and compared with the
// stored picture (tests/toolbox/art/window.ppm).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Presenter.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "tests/support/TempFolder.h"
#include "toolbox/anim/TBAnimation.h"
#include "toolbox/bitmaps/TBBitmap.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/fonts/TBFont.h"
#include "toolbox/text/TBFontTextControl.h"

namespace {

using namespace plat;

constexpr int kWidth = 160, kHeight = 120;
// A channel may differ this much, as another FreeType may shade an edge
// another way, on this many pixels.
constexpr int kChannelTolerance = 24, kPixelsAllowed = kWidth * kHeight / 100;

const std::string kArt = ULMARA_SOURCE_DIR "/tests/toolbox/art/";

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string asPpm(const std::vector<uint32_t>& argb) {
  std::string out = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  for (uint32_t p : argb) out += {char(p >> 16), char(p >> 8), char(p)};
  return out;
}

TEST(WindowArt, AnimationBitmapAndTextPresentAsTheStoredPicture) {
  testsupport::TempFolder dir;
  const std::string font = dir.file("font.tbf");
  ASSERT_EQ(run(std::string(TBFONT_PROGRAM) + " --size 11 --coverage " DEJAVU_SANS " " + font), 0);
  dir.write("panel.txt", readFile(kArt + "panel.txt"));
  ASSERT_EQ(run(std::string(TBBMP_PROGRAM) + " --lz " + dir.file("panel.txt") + " " +
                dir.file("panel.tbb")),
            0);
  ASSERT_EQ(run(std::string(TBANIM_PROGRAM) + " " + kArt + "menu.txt " + dir.file("menu.anm")), 0);

  ASSERT_TRUE(startVideo()) << videoError();
  registerWindowClass({"WindowArtTestClass", defaultWindowProc, 0});
  WindowHandle window =
      createWindow("WindowArtTestClass", "art", ws::Visible, 0, 0, kWidth, kHeight);
  ASSERT_TRUE(window);
  std::unique_ptr<Presenter> presenter(Presenter::create(window, kWidth, kHeight, false));
  ASSERT_NE(presenter, nullptr);
  presenter->setCapture(true);
  {
    // The animation's colours are palette indexes of the shell's palette.
    const TBPaletteEntry colours[] = {
        {0, 0, 0, 0}, {40, 48, 40, 0}, {200, 180, 90, 0}, {230, 230, 210, 0}};
    for (int i = 0; i < 4; ++i) TBGlobalPalette.entries[i] = colours[i];
    TBWinBuffer buffer(window, 0, true);
    ASSERT_EQ(buffer.bytesPerPixel(), 2);
    TBBuffer* previous = buffer.MakeCurrent();
    TBAnimation* anim = TBAnimation::Load(dir.file("menu.anm").c_str());
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->DrawFrame(0, 0, 0, 0));
    EXPECT_TRUE(anim->DrawFrame(1, 0, 0, kTBAnimMirrorLeftRight));
    TBBitmap* panel = TBBitmap::Create(dir.file("panel.tbb").c_str(), 0);
    ASSERT_NE(panel, nullptr);
    buffer.Draw(panel->GetFrame(0), 90, 72, kTBMirrorTopBottom);
    TBFont* text = TBFont::Create(font.c_str());
    ASSERT_NE(text, nullptr);
    TBFontTextControl control("Skies over &Malta, 1940-1943",
                              kTBTextWrap | kTBTextCentreLines | kTBTextHotKeys, text);
    control.x = 8;
    control.y = 72;
    control.width = 78;
    control.height = 44;
    buffer.SetColor(kTBRGBColour | 0x7FFF);
    control.Draw();
    buffer.Update({0, 0, kWidth, kHeight});
    ASSERT_TRUE(presenter->show());
    text->Release();
    panel->Release();
    anim->Release();
    previous->MakeCurrent();
  }
  ASSERT_EQ(presenter->capturedWidth(), kWidth);
  ASSERT_EQ(presenter->capturedHeight(), kHeight);
  const std::vector<uint32_t> shown = presenter->captured();
  presenter.reset();
  destroyAllWindows();
  stopVideo();

  const std::string reference = readFile(kArt + "window.ppm");
  const std::string picture = asPpm(shown);
  const std::string kept = ::testing::TempDir() + "window-art.ppm";
  std::ofstream(kept, std::ios::binary) << picture;
  ASSERT_EQ(reference.size(), picture.size())
      << "no stored picture to compare with; this run's is " << kept;
  const size_t header = picture.size() - size_t(kWidth * kHeight * 3);
  int differing = 0;
  for (size_t i = header; i < picture.size(); i += 3)
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(int(uint8_t(picture[i + k])) - int(uint8_t(reference[i + k]))) >
          kChannelTolerance) {
        ++differing;
        break;
      }
  EXPECT_LE(differing, kPixelsAllowed);
}

}  // namespace
