// Edit buttons on the offscreen driver: the field over the button takes the
// typing into the caller's buffer, Tab, Enter and Escape reach the toolkit,
// Enter ends the editing as OK does, and a read-only style disables it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/KeyCodes.h"
#include "platform/MessageQueue.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/WindowSyntheticInput.h"
#include "tests/support/TempFolder.h"
#include "toolbox/buttons/TBEditWidget.h"
#include "toolbox/buttons/TBIEditButton.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/fonts/TBFont.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/iface/TBInterface.h"
#include "toolbox/iface/TBInterfaceWriter.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/pump/TBProcessMessages.h"
#include "toolbox/window/TBWindow.h"

namespace {

using namespace plat;

std::vector<std::pair<uintptr_t, intptr_t>> gButtonMessages;

intptr_t mainProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == kTBButtonMessage) gButtonMessages.emplace_back(wp, lp);
  return TBWindow::DefaultWindowProc(w, m, wp, lp);
}

class EditButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startVideo()) << videoError();
    registerWindowClass({"EditButtonMain", mainProc, cs::DblClks});
    main = createWindow("EditButtonMain", "main", ws::Visible, 0, 0, 160, 120);
    ASSERT_TRUE(main);
    TBMainWindow = main;
    TBHotspot::ResetAll();
    TBInput::Reset();
    gButtonMessages.clear();
    discardMessages();
    screen = std::make_unique<TBWinBuffer>(main, 16, true);
  }
  void TearDown() override {
    iface.Unload();
    screen.reset();
    TBHotspot::ResetAll();
    TBMainWindow = kNoWindow;
    destroyAllWindows();
    discardMessages();
    stopVideo();
  }
  TBIEditButton* load(uint32_t style) {
    TBInterface maker;
    TBIEditButton made(&maker, kTBIEdit, nullptr);
    made.id = 3;
    made.x = 20;
    made.y = 30;
    made.width = 60;
    made.height = 20;
    made.style = style;
    made.flags = kTBHotFocusable;
    TBIButton* one[] = {&made};
    std::string path = folder.file("edit.tbi");
    EXPECT_TRUE(TBWriteInterface(path.c_str(), "art", one, 1));
    iface.SetBuffer(screen.get());
    EXPECT_EQ(iface.Load(path.c_str(), 0), 100u);
    auto* b = dynamic_cast<TBIEditButton*>(TBHotspot::Find(3, 0));
    b->SetTextBuffer(text, sizeof text);
    b->logicFunction = [](uint32_t, uint32_t r) {
      ++logicSteps;
      return r;
    };
    logicSteps = 0;
    TBHotspot::DrawAll(0, 0);  // makes the field
    return b;
  }
  // One frame of the shell: messages, the input poll, the input pass.
  void frame() {
    Message m;
    while (peekMessage(m)) {
      translateMessage(m);
      dispatchMessage(m);
    }
    TBInput::Poll();
    TBHotspot::ProcessAll(0);
  }
  void type(uint32_t key) {
    injectKey(main, key, true);
    injectKey(main, key, false);
    frame();
  }
  static int logicSteps;
  WindowHandle main;
  std::unique_ptr<TBWinBuffer> screen;
  testsupport::TempFolder folder;
  TBInterface iface;
  char text[4] = "ab";
};
int EditButtonTest::logicSteps = 0;

TEST_F(EditButtonTest, AClickStartsEditingAndTheTypingFollowsIntoTheBufferWithinItsSize) {
  TBIEditButton* b = load(0);
  ASSERT_TRUE(b->editWindow);
  WindowRect r = windowRect(b->editWindow);
  EXPECT_EQ(r.x, 20);
  EXPECT_EQ(r.y, 30 + (20 - kTBEditLineHeight) / 2) << "a line high, centred in the button";
  EXPECT_FALSE(windowStyle(b->editWindow) & ws::Disabled);
  injectMouseButton(main, 0, true, 30, 36);
  injectMouseButton(main, 0, false, 30, 36);
  frame();
  EXPECT_EQ(focusedWindow(), b->editWindow);
  EXPECT_EQ(TBHotspot::Captured(), b);
  EXPECT_EQ(sendMessage(b->editWindow, kTBEditGetSel, 0, 0), 0 | 2 << 16) << "all selected";
  type('X');
  EXPECT_STREQ(text, "x") << "the selection was replaced";
  type('Y');
  type('Z');
  type('W');
  EXPECT_STREQ(text, "xyz") << "at most the buffer's size less its terminator";

  injectMouseButton(main, 0, true, 150, 100);
  injectMouseButton(main, 0, false, 150, 100);
  frame();
  EXPECT_EQ(TBHotspot::Captured(), nullptr) << "a click elsewhere ends the editing";
  EXPECT_EQ(logicSteps, 1);
  EXPECT_EQ(focusedWindow(), main);
}

TEST_F(EditButtonTest, TabEnterAndEscapeReachTheToolkitAndEnterEndsAsOk) {
  TBIEditButton* b = load(0);
  TBHotspot::Process(3, kTBInGainFocus);
  ASSERT_EQ(TBHotspot::Captured(), b);
  for (uint32_t key : {vk::Tab, vk::Escape}) {
    injectKey(main, key, true);
    Message m;
    while (peekMessage(m)) {
      translateMessage(m);
      dispatchMessage(m);
    }
    TBInput::Poll();
    EXPECT_EQ(TBInput::Frame().key, key);
    injectKey(main, key, false);
    frame();
    if (key == vk::Escape) {
      EXPECT_EQ(gButtonMessages, (std::vector<std::pair<uintptr_t, intptr_t>>{{2, 0}}));
    }
    TBHotspot::Process(3, kTBInGainFocus);
  }
  EXPECT_STREQ(text, "ab") << "the field got none of them";
  gButtonMessages.clear();
  injectKey(main, vk::Return, true);
  frame();
  EXPECT_EQ(TBInput::Frame().key, vk::Return);
  EXPECT_EQ(gButtonMessages, (std::vector<std::pair<uintptr_t, intptr_t>>{{1, 0}}));
  EXPECT_EQ(TBHotspot::Captured(), nullptr);
  EXPECT_EQ(focusedWindow(), main);
}

TEST_F(EditButtonTest, AReadOnlyStyleGivesADisabledField) {
  TBIEditButton* b = load(TBIEditButton::kReadOnly);
  ASSERT_TRUE(b->editWindow);
  EXPECT_TRUE(windowStyle(b->editWindow) & ws::Disabled);
  setFocus(b->editWindow);
  type('Q');
  EXPECT_STREQ(text, "ab");
  b->Enable(true);
  EXPECT_FALSE(windowStyle(b->editWindow) & ws::Disabled);
}

uint16_t pixelAt(const TBBuffer& b, int x, int y) {
  const uint8_t* p = b.pixels() + y * b.stride() + x * 2;
  return uint16_t(p[0] | p[1] << 8);
}

TEST_F(EditButtonTest, TheFieldDrawsInTheBuffersFontWithTheCaretBetweenItsGlyphs) {
  const std::string fontFile = folder.file("font.tbf");
  ASSERT_EQ(std::system((std::string(TBFONT_PROGRAM) + " --size 11 " DEJAVU_SANS " " + fontFile +
                         " >/dev/null 2>&1")
                            .c_str()),
            0);
  TBFont* font = TBFont::Create(fontFile.c_str());
  ASSERT_NE(font, nullptr);
  ASSERT_GT(font->lineHeight(), 0);
  ASSERT_LT(font->lineHeight(), 20);
  screen->SetFont(font);
  screen->Clear(kTBRGBColour);
  TBIEditButton* b = load(0);
  ASSERT_TRUE(b->editWindow);
  EXPECT_EQ(windowRect(b->editWindow).height, font->lineHeight()) << "a line of the font high";
  TBIEditButton::SetColors(3, 0x7FFF, 0);
  char word[32] = "Malta";
  b->SetTextBuffer(word, sizeof word);
  TBHotspot::Process(3, kTBInGainFocus);

  // A click lands the caret on the nearest glyph boundary.
  const int32_t afterMal = font->GetStringWidth("Mal", false);
  const int32_t y = windowRect(b->editWindow).height / 2;
  sendMessage(b->editWindow, msg::LButtonDown, 0, intptr_t((afterMal + 1) | y << 16));
  EXPECT_EQ(TBEditWidget::Caret(b->editWindow), 3);
  EXPECT_EQ(TBEditWidget::CaretX(b->editWindow), afterMal);
  b->Draw();
  const int32_t textY = 30 + (20 - font->lineHeight()) / 2;
  EXPECT_EQ(pixelAt(*screen, 20 + afterMal, textY + 1), 0x7FFF) << "the caret";
  int lit = 0;
  for (int py = 30; py < 50; ++py)
    for (int px = 20; px < 20 + afterMal; ++px) lit += pixelAt(*screen, px, py) != 0;
  EXPECT_GT(lit, 10) << "the glyphs of \"Mal\" are drawn";

  // A text wider than the field scrolls to keep the caret in it, and no
  // glyph is drawn outside the button.
  screen->Clear(kTBRGBColour | 0x001F);
  std::strcpy(word, "Skies over Malta, 1940-1943");
  b->SetTextBuffer(word, sizeof word);
  TBHotspot::Process(3, kTBInGainFocus);
  sendMessage(b->editWindow, kTBEditSetSel, uintptr_t(-1), -1);
  ASSERT_GT(TBEditWidget::CaretX(b->editWindow), 60);
  b->Draw();
  EXPECT_EQ(pixelAt(*screen, 79, textY + 1), 0x7FFF) << "the caret at the field's right edge";
  for (int py = 28; py < 52; ++py) {
    EXPECT_EQ(pixelAt(*screen, 80, py), 0x001F) << py;
    EXPECT_EQ(pixelAt(*screen, 19, py), 0x001F) << py;
  }
  screen->SetFont(nullptr);
  font->Release();
}

}  // namespace
