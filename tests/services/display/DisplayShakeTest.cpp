// The screen shake on the software display: the picture the window shows
// moves down by the shake's offset on every other frame and is back in its
// place once the shake ends.

#include "DisplaySoftware.h"

#include "platform/Presenter.h"

using namespace displaytest;

namespace {

using SoftwareDisplayShake = SoftwareDisplay;

// The first row of the window's picture, from the top, that shows red in
// the window's middle column; -1 when none does.
int firstRedRow(const plat::Presenter& presenter) {
  const int w = presenter.capturedWidth(), h = presenter.capturedHeight();
  for (int y = 0; y < h; ++y) {
    const uint32_t pixel = presenter.captured()[size_t(y) * size_t(w) + size_t(w / 2)];
    if ((pixel & 0x00FF0000u) != 0) return y;
  }
  return -1;
}

TEST_F(SoftwareDisplayShake, ThePictureMovesWithTheShakeAndComesBackWhenItEnds) {
  plat::Presenter* presenter = plat::Presenter::of(mainWindow());
  ASSERT_NE(presenter, nullptr);
  presenter->setCapture(true);
  // The whole picture red (colour index 200 reads back with red 200).
  const auto frame = [&] {
    syLockScreen();
    display()->fill(200);
    syUnlockScreen();
    syFinishFrame();
    return firstRedRow(*presenter);
  };
  const int inPlace = frame();
  ASSERT_GE(inPlace, 0);

  syStartScreenShake(2, 4);
  std::vector<int> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(frame() - inPlace);
  EXPECT_EQ(rows, (std::vector<int>{2, 0, 2, 0, 0}));

  syStartScreenShake(2, 255);
  EXPECT_EQ(frame() - inPlace, 2);
  syStopScreenShake();
  EXPECT_EQ(frame() - inPlace, 0);
}

}  // namespace
