// The control gallery shown as a screen of the shell on the offscreen
// driver and driven by injected input: a list scrolled by its thumb with a
// row selected, the slider dragged, the drop-down list open, then the
// pull-down menu open, each state's picture compared with a stored one
// (tests/shell/data/gallery-*.ppm).
#include <string>
#include <vector>

#include "shell/controls/buttons/KVBitmapControl.h"
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KVDropList.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "shell/controls/menus/DropMenu.h"
#include "shell/entry/ShellVisit.h"
#include "shell/frame/ShellFrame.h"
#include "shell/loop/ShellLoop.h"
#include "shell/screens/Screens.h"
#include "shell/window/WinControl.h"
#include "tests/shell/ShellWindowFixture.h"
#include "tests/shell/StoredPicture.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/iface/TBIButton.h"

namespace {

using shelltest::ShellWindowTest;

// The gallery's part of the screen.
constexpr int kGalleryWidth = 240, kGalleryHeight = 180;
const std::string kReferences = ULMARA_SOURCE_DIR "/tests/shell/data/";

constexpr uint32_t kList = 10, kThumb = 11, kSlider = 12, kDropBase = 20, kDropList = 21,
                   kDropOpener = 26, kGlyphList = 30, kMarkedList = 31, kMenuBase = 40,
                   kSwitch = 60, kPicture = 64, kFirstRollover = 65, kSecondRollover = 66;

KVDropList gDrop;
DropMenu gMenu;

uint32_t galleryHandler(uint32_t id, uint32_t events) {
  if (id == kDropOpener) gDrop.Toggle();
  if (id == kMenuBase || id == gMenu.panelId()) gMenu.Toggle();
  return events;
}

uint32_t menuProcess(TBHotspot* panel, uint32_t input) {
  return DropMenuProcess(&gMenu, panel, input);
}

int32_t gallerySetup(shell::ProgInterface*, const char*) {
  const char* const fighters[] = {"Gladiator",   "Hurricane", "Spitfire", "Fulmar",
                                  "Beaufighter", "Kittyhawk", "Tomahawk", "Macchi",
                                  "Falco",       "Reggiane",  "Bf 109",   "Bf 110"};
  for (const char* f : fighters) KVAsStringList(kList)->AddString(f, 0);
  for (const char* field : {"Malta", "Benghazi", "Tobruk", "Derna", "Gazala", "Sidi Barrani",
                            "Mersa Matruh", "El Adem"})
    KVAsStringList(kGlyphList)->AddString(field, 0);
  int marked = 0;
  for (const char* squadron :
       {"No. 33", "No. 73", "No. 112", "No. 274", "No. 3 RAAF", "JG 27", "StG 1", "4 Stormo"})
    KVAsStringList(kMarkedList)->AddString(squadron, marked++ % 3 == 0 ? kKVItemMarked : 0);
  for (const char* hour : {"Dawn", "Morning", "Noon", "Afternoon", "Dusk", "Night"})
    KVAsStringList(kDropList)->AddString(hour, 0);
  for (uint32_t list : {kList, kGlyphList, kMarkedList}) KVThumbLink(kThumb, list);
  gDrop.Init(kDropBase);
  gMenu.Init(kMenuBase);
  TBHotspot::Find(gMenu.panelId(), 0)->processFunction = menuProcess;
  for (uint32_t r : {kFirstRollover, kSecondRollover})
    TBHotspot::Find(r, 0)->processFunction = AnimatedRolloverProcess;
  ResetAnimatedRollovers();
  KVBitmapSetFile(kPicture, "ctpicture.tbb");
  KVToggleSet(kSwitch, 1);
  return 0;
}

class ControlGallery : public ShellWindowTest {
 protected:
  void SetUp() override {
    ShellWindowTest::SetUp();
    ASSERT_TRUE(TBVolume::Add(CONTROL_GALLERY_VOLUME, 0));
  }

  void move(int x, int y) {
    toClient(&x, &y);
    plat::injectMouseMove(main, x, y);
  }

  // The gallery's part of the main buffer as a picture. The animated
  // rollovers idle on every frame, and how many frames ran before this
  // step depends on the machine, so they are shown at their first frame.
  void capture(const std::string& name) {
    for (uint32_t id : {kFirstRollover, kSecondRollover}) {
      TBIButton* b = TBIButton::Find(id);
      b->currentFrame = b->firstFrame;
      b->Draw();
    }
    pictures.push_back({name, shelltest::PictureOf(*shell::TheWinControl().mainBuffer(),
                                                   kGalleryWidth, kGalleryHeight)});
  }

  void expectPicturesAsStored() {
    for (const auto& [name, picture] : pictures)
      shelltest::ExpectLikeStored(picture, kReferences + "gallery-" + name + ".ppm", kGalleryWidth,
                                  kGalleryHeight);
  }

  std::vector<std::pair<std::string, std::string>> pictures;
};

TEST_F(ControlGallery, ListThumbSliderDropDownAndMenuLookAsStored) {
  int32_t loaded = -1;
  bool topsAtTheEnd = false, topRowSelected = false, dropOpen = false, dropClosed = false;
  int32_t percent = -1, menuState = -1;
  auto wait = [] {};
  everyMs(150, {[&] {
                  loaded = shell::LoadScreen("ControlTest.tbi", galleryHandler, gallerySetup,
                                             &shell::TheShellLoop());
                },
                // The thumb dragged to its lowest point, then the top row shown clicked.
                [&] { press(69, 8); }, [&] { move(69, 60); }, [&] { release(69, 60); },
                [&] {
                  topsAtTheEnd = true;
                  for (uint32_t id : {kList, kGlyphList, kMarkedList}) {
                    KelvaroStringList* l = KVAsStringList(id);
                    topsAtTheEnd = topsAtTheEnd && l->top == l->lastTop();
                  }
                  press(20, KVAsStringList(kList)->y + 2);
                },
                [&] { release(20, KVAsStringList(kList)->y + 2); }, wait,
                [&] {
                  topRowSelected = KVAsStringList(kList)->selection == KVAsStringList(kList)->top;
                  capture("list");
                },
                [&] { press(8, 60); }, [&] { move(40, 60); }, [&] { release(40, 60); }, wait,
                [&] {
                  percent = KVSliderGetPercent(kSlider);
                  capture("slider");
                  press(90, 8);
                },
                [&] { release(90, 8); }, wait, wait,
                [&] {
                  dropOpen = gDrop.IsOpen();
                  capture("drop-down");
                  press(90, 8);
                },
                [&] { release(90, 8); },
                [&] {
                  dropClosed = !gDrop.IsOpen();
                  press(10, 108);
                },
                [&] { release(10, 108); }, wait, wait, wait,
                [&] {
                  menuState = gMenu.current;
                  capture("menu");
                  shell::ExitShell();
                }});
  shell::ShellVisit(data);
  EXPECT_EQ(loaded, 0);
  EXPECT_TRUE(topsAtTheEnd) << "each list the thumb moves shows its last page";
  EXPECT_TRUE(topRowSelected);
  EXPECT_EQ(percent, (40 - 8) * 100 / 52);
  EXPECT_TRUE(dropOpen);
  EXPECT_TRUE(dropClosed);
  EXPECT_EQ(menuState, 1);
  ASSERT_EQ(pictures.size(), 4u);
  expectPicturesAsStored();
}

}  // namespace
