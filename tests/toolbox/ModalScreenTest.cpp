// A screen made by tbiface over art made by tbanim, on the offscreen driver:
// a click on its push button opens a modal dialog from a second interface,
// the presenter shows both as the stored reference has them, and a click on
// the dialog's button ends it with that button's id.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Presenter.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/WindowSyntheticInput.h"
#include "tests/support/TempFolder.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/iface/TBInterface.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/palette/TBPalette.h"
#include "toolbox/pump/TBProcessMessages.h"
#include "toolbox/window/TBWindow.h"
#include "toolbox/window/TBWindowState.h"

namespace {

using namespace plat;

constexpr int kWidth = 160, kHeight = 120;
constexpr char kReference[] = ULMARA_SOURCE_DIR "/tests/toolbox/data/modal-dialog.ppm";

// Writes a binary PPM: a text header, then three bytes a pixel. Bits 16 to 23 are red, 8 to 15
// green and 0 to 7 blue; the top byte is dropped.
std::string ppmOf(const std::vector<uint32_t>& pixels, int w, int h) {
  std::string out = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  for (uint32_t p : pixels) {
    out.push_back(char((p >> 16) & 0xFF));
    out.push_back(char((p >> 8) & 0xFF));
    out.push_back(char(p & 0xFF));
  }
  return out;
}

// A file that cannot be opened gives an empty string, so a missing reference shows up as a
// differing capture.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Stays -1 until DoModal returns; the main loop runs while it is negative.
intptr_t gDialogResult = -1;
// Window procedures are plain functions and cannot capture, so the test hangs its lambdas on these
// two globals.
std::function<intptr_t(WindowHandle, uint32_t, uintptr_t, intptr_t)> gOnMain;
std::function<void(WindowHandle)> gOnDialogFrame;

intptr_t mainProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == kTBButtonMessage && gOnMain) return gOnMain(w, m, wp, lp);
  return TBWindow::DefaultWindowProc(w, m, wp, lp);
}

intptr_t dialogProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  // The default procedure handles the frame first, so the hook runs after the dialog's own work
  // for that message.
  intptr_t r = TBWindow::DefaultDialogProc(w, m, wp, lp);
  if (m == kTBModalFrame && gOnDialogFrame) gOnDialogFrame(w);
  return r;
}

void click(WindowHandle window, int x, int y) {
  injectMouseMove(window, x, y);
  injectMouseButton(window, 0, true, x, y);
  injectMouseButton(window, 0, false, x, y);
}

TEST(ModalScreen, AClickOpensADialogThatAClickOnItsButtonEnds) {
  ASSERT_TRUE(startVideo()) << videoError();
  registerWindowClass({"ModalScreenMain", mainProc, cs::DblClks});
  WindowHandle main = createWindow("ModalScreenMain", "shell", ws::Visible, 0, 0, kWidth, kHeight);
  ASSERT_TRUE(main);
  TBMainWindow = main;
  std::unique_ptr<Presenter> presenter(Presenter::create(main, kWidth, kHeight, false));
  ASSERT_NE(presenter, nullptr);
  // Turned on before the dialog's frames run, because the frame hook reads the captured pixels
  // straight after show().
  presenter->setCapture(true);
  TBHotspot::ResetAll();
  TBInput::Reset();

  testsupport::TempFolder folder;
  // Each button's frames: up, going down, held down; the dialog's second
  // sequence has two.
  folder.write("screen.src",
               "size 160 120\n"
               "sequence 1\n"
               "frame 0 0 40 30\nrect 0 0 40 30 3 2\nline 4 26 35 26 4\n"
               "frame 0 0 40 30\nrect 0 0 40 30 3 4\n"
               "frame 0 0 40 30\nrect 1 1 38 28 4 3\nline 4 4 35 4 2\n");
  folder.write("dialog.src",
               "size 100 50\n"
               "sequence 1\n"
               "frame 0 0 30 16\nrect 0 0 30 16 4 1\n"
               "sequence 2\n"
               "frame 0 0 30 16\nrect 0 0 30 16 3 2\nline 3 12 26 12 4\n"
               "frame 0 0 30 16\nrect 0 0 30 16 2 3\n");
  folder.write("main.txt",
               "animation " + folder.file("screen.anm") + "\nbutton push 1 20 20 40 30 seq=1\n");
  folder.write("dialog.txt", "animation " + folder.file("dialog.anm") +
                                 "\n"
                                 "button push 5 10 10 30 16 seq=2\n"
                                 "button push 6 60 10 30 16 seq=1\n");
  // Builds the .anm files that the two interface texts name; the loop after it turns those texts
  // into .tbi files. A tool that exits with an error ends the test here.
  for (const char* name : {"screen", "dialog"}) {
    std::string command = std::string(TBANIM_PROGRAM) + " " + folder.file(name) + ".src " +
                          folder.file(name) + ".anm >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  for (const char* name : {"main", "dialog"}) {
    std::string command = std::string(TBIFACE_PROGRAM) + " " + folder.file(name) + ".txt " +
                          folder.file(name) + ".tbi >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The art's colours are palette indexes.
  const TBPaletteEntry colours[] = {
      {0, 0, 0, 0}, {40, 48, 40, 0}, {200, 180, 90, 0}, {230, 230, 210, 0}, {90, 30, 30, 0}};
  for (int i = 0; i < 5; ++i) TBGlobalPalette.entries[i] = colours[i];

  TBWinBuffer screen(main, 16, true);
  // Belongs to no window and has the 100 by 50 size given in dialog.src.
  TBWinBuffer dialogBuffer(100, 50, 16, true);
  screen.SetFlags(kTBFill);
  screen.Clear(kTBRGBColour | 0x0010);
  TBInterface shown, dialog;
  shown.SetBuffer(&screen);
  ASSERT_EQ(shown.Load(folder.file("main.tbi").c_str(), 0), 100u);
  dialogBuffer.SetFlags(kTBFill);

  std::string capture;
  int dialogFrames = 0;
  gOnMain = [&](WindowHandle, uint32_t, uintptr_t id, intptr_t lp) {
    // Only button 1, the one in main.txt, opens the dialog.
    if (id != 1) return lp;
    // The shell loads a dialog's interface as it opens it.
    EXPECT_EQ(dialog.Load(folder.file("dialog.tbi").c_str(), 0), 200u);
    dialog.SetBuffer(&dialogBuffer);
    // Does not return until the dialog ends, so all of the dialog's frames run inside this one
    // message of the main loop. The interface must stay loaded until then, which is why Unload
    // comes after.
    gDialogResult = TBWindow::DoModal(&dialog, dialogProc, 0, kTBCentre, kTBCentre);
    dialog.Unload();
    return lp;
  };
  gOnDialogFrame = [&](WindowHandle w) {
    // Acts on the third frame alone, so there is one capture and one click however many frames
    // follow. The picture is taken before the click, with the button still up.
    if (++dialogFrames != 3) return;
    ASSERT_TRUE(presenter->show());
    capture = ppmOf(presenter->captured(), presenter->capturedWidth(), presenter->capturedHeight());
    WindowRect r = windowRect(w);
    // The click goes to the main window, so the dialog's position is added. Button 5 covers x 10
    // to 39 and y 10 to 25 within the dialog, and (20, 18) lies inside it.
    click(main, r.x + 20, r.y + 18);  // on button 5
  };

  // The middle of button 1, which starts at (20, 20) and measures 40 by 30.
  click(main, 40, 35);
  // The limit of 200 passes with 10 ms of sleep each ends the test after about two seconds if the
  // dialog does not open.
  for (int frame = 0; frame < 200 && gDialogResult < 0; ++frame) {
    Message m;
    while (peekMessage(m)) dispatchMessage(m);
    // Input is polled once the queue is empty, then the hotspots act on it and are drawn, and only
    // then is the buffer shown in the window.
    TBInput::Poll();
    TBHotspot::ProcessAll(0);
    TBHotspot::DrawAll(0, 0);
    screen.Update({0, 0, kWidth, kHeight});
    sleepMs(10);
  }
  EXPECT_EQ(gDialogResult, 5);
  ASSERT_FALSE(capture.empty()) << "the dialog ran no frames";
  std::string expected = readAll(kReference);
  if (capture != expected) {
    // Written one level above the temporary folder, so that it does not depend on that folder's
    // life.
    std::string got = folder.path() + "/../modal-dialog-got.ppm";
    std::ofstream(got, std::ios::binary) << capture;
    ADD_FAILURE() << "the capture differs from " << kReference << "; it is in " << got;
  }

  // The lambdas refer to locals of this test, and destroying the windows below may still send
  // messages, so both hooks are emptied first.
  gOnMain = nullptr;
  gOnDialogFrame = nullptr;
  dialog.Unload();
  shown.Unload();
  // The presenter was made for the main window and so goes before it.
  presenter.reset();
  TBMainWindow = kNoWindow;
  destroyAllWindows();
  discardMessages();
  stopVideo();
}

}  // namespace
