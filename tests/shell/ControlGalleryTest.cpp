// The control gallery on the offscreen driver, driven by injected input: a
// list scrolled by its thumb with a row selected, the slider dragged, the
// drop-down list open, then the pull-down menu open, each state's picture
// compared with a stored one (tests/shell/data/gallery-*.ppm).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/Presenter.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/WindowSyntheticInput.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KVDropList.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "shell/controls/menus/DropMenu.h"
#include "tests/shell/ControlTestSupport.h"
#include "tests/support/TempFolder.h"
#include "toolbox/base/TBError.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/palette/TBPalette.h"
#include "toolbox/pump/TBProcessMessages.h"
#include "toolbox/window/TBWindow.h"

namespace {

using namespace plat;
using namespace controltest;

constexpr int kWidth = 160, kHeight = 120;
// A channel may differ this much, as another FreeType may shade an edge
// another way, on this many pixels.
constexpr int kChannelTolerance = 24, kPixelsAllowed = kWidth * kHeight / 100;
const std::string kSources = ULMARA_SOURCE_DIR "/data/shell/";
const std::string kReferences = ULMARA_SOURCE_DIR "/tests/shell/data/";

std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

KVDropList gDrop;
DropMenu gMenu;

uint32_t screenHandler(uint32_t id, uint32_t result) {
  if (id == 26) gDrop.Toggle();
  if (id == 40 || id == 41) gMenu.Toggle();
  return result;
}

uint32_t menuProcess(TBHotspot* panel, uint32_t input) {
  return DropMenuProcess(&gMenu, panel, input);
}

class ControlGallery : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(
        run(std::string(TBFONT_PROGRAM) + " --size 9 " DEJAVU_SANS " " + folder.file("font.tbf")),
        0);
    ASSERT_EQ(run(std::string(TBANIM_PROGRAM) + " " + kSources + "ControlTestArt.txt " +
                  folder.file("ControlTestArt.anm")),
              0);
    ASSERT_EQ(run(std::string(TBIFACE_PROGRAM) + " " + kSources + "ControlTest.txt " +
                  folder.file("ControlTest.tbi")),
              0);
    const TBPaletteEntry colours[] = {{0, 0, 0, 0},       {30, 40, 60, 0},  {90, 100, 120, 0},
                                      {220, 220, 200, 0}, {200, 60, 40, 0}, {60, 180, 80, 0}};
    for (int i = 0; i < 6; ++i) TBGlobalPalette.entries[i] = colours[i];
    ASSERT_TRUE(startVideo()) << videoError();
    registerWindowClass({"ControlGalleryMain", TBWindow::DefaultWindowProc, cs::DblClks});
    main = createWindow("ControlGalleryMain", "gallery", ws::Visible, 0, 0, kWidth, kHeight);
    ASSERT_TRUE(main);
    TBMainWindow = main;
    presenter.reset(Presenter::create(main, kWidth, kHeight, false));
    ASSERT_NE(presenter, nullptr);
    presenter->setCapture(true);
    TBHotspot::ResetAll();
    TBInput::Reset();
    screen = std::make_unique<TBWinBuffer>(main, 16, true);
  }
  void TearDown() override {
    iface.Unload();
    screen.reset();
    presenter.reset();
    TBMainWindow = kNoWindow;
    destroyAllWindows();
    discardMessages();
    stopVideo();
  }
  void frame() {
    Message m;
    while (peekMessage(m)) dispatchMessage(m);
    TBInput::Poll();
    TBHotspot::ProcessAll(0);
    TBHotspot::DrawAll(0, 0);
  }
  void drag(int x0, int y0, int x1, int y1) {
    injectMouseMove(main, x0, y0);
    injectMouseButton(main, 0, true, x0, y0);
    frame();
    injectMouseMove(main, x1, y1);
    frame();
    injectMouseButton(main, 0, false, x1, y1);
    frame();
  }
  void click(int x, int y) { drag(x, y, x, y); }
  // The presented picture against the stored one of that name.
  void expectPicture(const std::string& name) {
    screen->Update({0, 0, kWidth, kHeight});
    ASSERT_TRUE(presenter->show());
    const std::vector<uint32_t> shown = presenter->captured();
    std::string picture =
        "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    for (uint32_t p : shown) picture += {char(p >> 16), char(p >> 8), char(p)};
    const std::string kept = ::testing::TempDir() + "gallery-" + name + ".ppm";
    std::ofstream(kept, std::ios::binary) << picture;
    const std::string reference = readFile(kReferences + "gallery-" + name + ".ppm");
    ASSERT_EQ(reference.size(), picture.size()) << "no stored picture; this run's is " << kept;
    const size_t header = picture.size() - size_t(kWidth * kHeight * 3);
    int differing = 0;
    for (size_t i = header; i < picture.size(); i += 3)
      for (size_t k = 0; k < 3; ++k)
        if (std::abs(int(uint8_t(picture[i + k])) - int(uint8_t(reference[i + k]))) >
            kChannelTolerance) {
          ++differing;
          break;
        }
    EXPECT_LE(differing, kPixelsAllowed) << name << "; this run's picture is " << kept;
  }

  testsupport::TempFolder folder;
  WindowHandle main;
  std::unique_ptr<Presenter> presenter;
  std::unique_ptr<TBWinBuffer> screen;
  ControlInterface iface;
};

TEST_F(ControlGallery, ListThumbSliderDropDownAndMenuLookAsStored) {
  // Names in the interface are relative to its folder.
  char before[4096] = {};
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(folder.path().c_str()), 0);
  iface.SetBuffer(screen.get());
  const uint32_t loaded = iface.Load("ControlTest.tbi", 0);
  ASSERT_EQ(chdir(before), 0);
  ASSERT_EQ(loaded, 100u) << TBLastError;
  for (TBHotspot* h = TBHotspot::Head(); h != nullptr; h = h->next())
    h->logicFunction = screenHandler;

  KelvaroStringList* list = KVAsStringList(10);
  KelvaroStringList* drop = KVAsStringList(21);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(drop, nullptr);
  ASSERT_EQ(list->GetTextRendererKind(), kKVRendererFont);
  const char* const fighters[] = {"Gladiator",   "Hurricane", "Spitfire", "Fulmar",
                                  "Beaufighter", "Kittyhawk", "Tomahawk", "Macchi",
                                  "Falco",       "Reggiane",  "Bf 109",   "Bf 110"};
  for (const char* f : fighters) list->AddString(f, 0);
  for (const char* hour : {"Dawn", "Morning", "Noon", "Afternoon", "Dusk", "Night"})
    drop->AddString(hour, 0);
  ASSERT_EQ(KVThumbLink(11, 10), 0);
  gDrop.Init(20);
  gMenu.Init(40);
  TBHotspot::Find(41, 0)->processFunction = menuProcess;
  TBHotspot::SetRedraw(1, 0, 100);
  frame();

  drag(69, 8, 69, 60);  // the thumb to its lowest point
  EXPECT_EQ(list->top, list->lastTop());
  click(20, list->y + 2);  // the top row shown
  EXPECT_EQ(list->selection, list->top);
  frame();
  expectPicture("list");

  drag(8, 60, 40, 60);
  EXPECT_EQ(KVSliderGetPercent(12), (40 - 8) * 100 / 52);
  frame();
  expectPicture("slider");

  click(90, 8);
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_TRUE(gDrop.IsOpen());
  expectPicture("drop-down");

  click(90, 8);
  EXPECT_FALSE(gDrop.IsOpen());
  click(10, 108);
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_EQ(gMenu.current, 1);
  expectPicture("menu");
}

}  // namespace
