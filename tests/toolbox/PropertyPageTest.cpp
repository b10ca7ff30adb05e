// The push and edit buttons' property pages and the colour chooser, on the
// offscreen driver: what a page shows of its button, what a click or typing
// marks, and what applying writes back; the chooser's colours and choice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/KeyCodes.h"
#include "platform/MessageQueue.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "toolbox/buttons/TBEditWidget.h"
#include "toolbox/buttons/TBIEditButton.h"
#include "toolbox/buttons/TBIPushButton.h"
#include "toolbox/buttons/TBPropertyPage.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/iface/TBInterface.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/pump/TBProcessMessages.h"
#include "toolbox/window/TBColourChooser.h"
#include "toolbox/window/TBWindow.h"

namespace {

using namespace plat;

int gChanges = 0;

intptr_t mainProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == kTBPageChanged) ++gChanges;
  return TBWindow::DefaultWindowProc(w, m, wp, lp);
}

class PropertyPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startVideo()) << videoError();
    registerWindowClass({"PageMain", mainProc, cs::DblClks});
    main = createWindow("PageMain", "main", ws::Visible, 0, 0, 320, 240);
    ASSERT_TRUE(main);
    TBMainWindow = main;
    TBHotspot::ResetAll();
    TBInput::Reset();
    discardMessages();
    gChanges = 0;
    screen = std::make_unique<TBWinBuffer>(main, 16, true);
  }
  void TearDown() override {
    TBHotspot::ResetAll();
    screen.reset();
    TBMainWindow = kNoWindow;
    destroyAllWindows();
    discardMessages();
    stopVideo();
  }
  static std::string text(WindowHandle page, uint32_t id) {
    char typed[64] = {};
    sendMessage(TBPropertyPages::Control(page, id), msg::GetText, sizeof typed,
                reinterpret_cast<intptr_t>(typed));
    return typed;
  }
  static void type(WindowHandle page, uint32_t id, const std::string& typed) {
    WindowHandle field = TBPropertyPages::Control(page, id);
    sendMessage(field, kTBEditSetSel, 0, -1);
    for (char c : typed) sendMessage(field, msg::Char, uintptr_t(uint8_t(c)), 0);
  }
  WindowHandle main;
  TBInterface maker;
  std::unique_ptr<TBWinBuffer> screen;
};

// The hotspot's own page is none; a push button's shows its type, and applying a new type sets
// its every-frame processing as the type wants.
TEST_F(PropertyPageTest, APushButtonsPageSetsItsType) {
  TBHotspot plain(0, 0, 10, 10, 1, 0);
  TBPropertyPage none;
  EXPECT_EQ(plain.GetPropertyPage(&none), 0);

  TBIPushButton button(&maker, kTBIPush, nullptr);
  button.type = kTBIPush;
  TBPropertyPage record;
  ASSERT_EQ(button.GetPropertyPage(&record), 1);
  EXPECT_STREQ(record.templateName, "TBIPushButton");
  EXPECT_STREQ(record.iconName, "TBIPushButton");
  EXPECT_EQ(record.button, &button);
  WindowHandle page = TBPropertyPages::Create(record, kNoWindow);
  ASSERT_TRUE(page);
  EXPECT_TRUE(TBPropertyPages::IsChecked(TBPropertyPages::Control(page, 10400)));
  EXPECT_FALSE(TBPropertyPages::IsChecked(TBPropertyPages::Control(page, 10403)));
  sendMessage(page, kTBPageApply);
  EXPECT_EQ(button.flags & kTBHotNew, 0u) << "nothing changed, nothing written";

  struct Case {
    uint32_t radio;
    uint16_t type;
    bool everyFrame;
  };
  for (const Case& c : {Case{10403, kTBIRollover, true}, Case{10402, kTBIAutoRepeat, false},
                        Case{10401, kTBIAnimating, true}, Case{10400, kTBIPush, false}}) {
    SCOPED_TRACE(c.radio);
    const int changes = gChanges;
    TBPropertyPages::Click(TBPropertyPages::Control(page, c.radio));
    EXPECT_GT(gChanges, changes) << "the editor is told";
    for (uint32_t id = 10400; id < 10404; ++id)
      EXPECT_EQ(TBPropertyPages::IsChecked(TBPropertyPages::Control(page, id)), id == c.radio);
    button.flags = 0;
    EXPECT_EQ(sendMessage(page, kTBPageApply), 1);
    EXPECT_EQ(button.type, c.type);
    EXPECT_EQ((button.flags & kTBHotAlways) != 0, c.everyFrame);
    EXPECT_NE(button.flags & kTBHotNew, 0u);
  }
  TBWindow::Destroy(page);
}

// An edit button's page shows its colours as its buffer holds them and its style bit by bit;
// typed colours paint the swatches, the style boxes follow the style, and applying sets the
// colours and remakes the edit field in the new style.
TEST_F(PropertyPageTest, AnEditButtonsPageSetsItsColoursAndStyle) {
  auto* button = new TBIEditButton(&maker, kTBIEdit, nullptr);
  button->id = 7;
  button->x = 10;
  button->y = 10;
  button->width = 60;
  button->height = 16;
  button->buffer = screen.get();
  button->textColour = 0x7C00;
  button->backgroundColour = 0x001F;
  button->style = 0x21;
  button->flags = kTBHotButton;  // as an interface's buttons are
  ASSERT_EQ(TBHotspot::Register(button), 1);
  button->CreateEditWindow();
  ASSERT_TRUE(button->editWindow);
  TBPropertyPage record;
  ASSERT_EQ(button->GetPropertyPage(&record), 1);
  EXPECT_STREQ(record.templateName, "TBIEditButton");
  WindowHandle page = TBPropertyPages::Create(record, main);
  ASSERT_TRUE(page);
  EXPECT_EQ(text(page, 10100), "0x7c00");
  EXPECT_EQ(text(page, 10101), "0x001f");
  EXPECT_EQ(text(page, 10104), "0x00000021");
  EXPECT_TRUE(TBPropertyPages::IsChecked(TBPropertyPages::Control(page, 10105)));   // 0x20
  EXPECT_TRUE(TBPropertyPages::IsChecked(TBPropertyPages::Control(page, 10107)));   // 0x1
  EXPECT_FALSE(TBPropertyPages::IsChecked(TBPropertyPages::Control(page, 10111)));  // 0x800
  TBWinBuffer* swatch = TBWinBuffer::FindByWindow(TBPropertyPages::Control(page, 10102));
  ASSERT_NE(swatch, nullptr);
  auto pixel = [](TBWinBuffer* b) { return *reinterpret_cast<uint16_t*>(b->pixels()); };
  EXPECT_EQ(pixel(swatch), 0x7C00);
  EXPECT_FALSE(TBPropertyPages::Changed(page));

  type(page, 10100, "0x03e0");
  EXPECT_TRUE(TBPropertyPages::Changed(page));
  EXPECT_EQ(pixel(swatch), 0x03E0) << "the swatch shows the typed colour";
  type(page, 10101, "31xyz");  // decimal, up to the first character that is no digit
  TBPropertyPages::Click(TBPropertyPages::Control(page, 10111));  // read-only on
  EXPECT_EQ(text(page, 10104), "0x00000821");
  const WindowHandle oldField = button->editWindow;
  EXPECT_EQ(sendMessage(page, kTBPageApply), 1);
  EXPECT_EQ(button->textColour, 0x03E0u);
  EXPECT_EQ(button->backgroundColour, 31u);
  EXPECT_EQ(button->style, 0x821u);
  EXPECT_NE(button->editWindow, oldField) << "a new style remakes the field";
  EXPECT_NE(windowStyle(button->editWindow) & ws::Disabled, 0u) << "read-only now";
  EXPECT_NE(button->flags & kTBHotNew, 0u);
  EXPECT_FALSE(TBPropertyPages::Changed(page));
  TBWindow::Destroy(page);
  delete TBHotspot::Unregister(7, 0);
}

// A click on a swatch opens the chooser at the colour; a double click on another colour writes
// it back in the buffer's form and marks the page.
TEST_F(PropertyPageTest, ASwatchChoosesItsColourInTheChooser) {
  auto* button = new TBIEditButton(&maker, kTBIEdit, nullptr);
  button->id = 8;
  button->buffer = screen.get();
  button->textColour = 0x7FFF;
  button->flags = kTBHotButton;
  ASSERT_EQ(TBHotspot::Register(button), 1);
  TBPropertyPage record;
  button->GetPropertyPage(&record);
  WindowHandle page = TBPropertyPages::Create(record, main);
  ASSERT_TRUE(page);
  const std::vector<WindowHandle> before = childWindows(main);
  TBPropertyPages::Click(TBPropertyPages::Control(page, 10102));
  const std::vector<WindowHandle> after = childWindows(main);
  ASSERT_EQ(after.size(), before.size() + 1);
  const WindowHandle chooser = after.back();
  EXPECT_EQ(TBColourChooser::Marked(chooser), 0xFFFFFFu) << "white is a basic colour";
  // The first column's top row is full red.
  const int x = TBColourChooser::kCell / 2, y = TBColourChooser::kCell / 2;
  sendMessage(chooser, msg::LButtonDblClk, 0, x | y << 16);
  EXPECT_FALSE(isWindow(chooser));
  EXPECT_EQ(text(page, 10100), "0x7c00");
  EXPECT_TRUE(TBPropertyPages::Changed(page));
  TBWindow::Destroy(page);
  delete TBHotspot::Unregister(8, 0);
}

TEST_F(PropertyPageTest, TheChooserMarksByClickTakesByEnterAndCancelsByEscape) {
  EXPECT_EQ(TBColourChooser::BasicColour(0, 0), 0xFF0000u);
  EXPECT_EQ(TBColourChooser::BasicColour(5, 0), 0x0000FFu);
  EXPECT_EQ(TBColourChooser::BasicColour(7, TBColourChooser::kRows - 1), 0x000000u);
  bool chosen = false, called = false;
  uint32_t got = 0;
  auto done = [&](bool c, uint32_t rgb) {
    called = true;
    chosen = c;
    got = rgb;
  };
  WindowHandle chooser = TBColourChooser::Open(0x00FE00, kTBCentre, kTBCentre, done);
  ASSERT_TRUE(chooser);
  EXPECT_EQ(TBColourChooser::Marked(chooser), 0x00FF00u);
  const int cell = TBColourChooser::kCell;
  sendMessage(chooser, msg::LButtonDown, 0, (2 * cell + 3) | (1 * cell + 3) << 16);
  EXPECT_EQ(TBColourChooser::Marked(chooser), TBColourChooser::BasicColour(2, 1));
  EXPECT_FALSE(called);
  sendMessage(chooser, msg::KeyDown, vk::Return, 0);
  EXPECT_TRUE(called);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(got, TBColourChooser::BasicColour(2, 1));
  EXPECT_FALSE(isWindow(chooser));

  called = false;
  chooser = TBColourChooser::Open(0, 5, 5, done);
  sendMessage(chooser, msg::KeyDown, vk::Escape, 0);
  EXPECT_TRUE(called);
  EXPECT_FALSE(chosen);
  called = false;
  chooser = TBColourChooser::Open(0, 5, 5, done);
  destroyWindow(main);  // gone with its owner
  EXPECT_TRUE(called);
  EXPECT_FALSE(chosen);
}

}  // namespace
