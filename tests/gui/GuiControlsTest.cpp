// The controls on their own: the edit box's keys, and what each control
// draws on a surface that records the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "gfx/GFXBitmap.h"
#include "platform/Clock.h"
#include "simview/gui/GUIBasicControls.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIEditBox.h"
#include "simview/gui/GUIExtendedControls.h"
#include "simview/gui/GUIFactory.h"

namespace {

using guitest::countOf;
using guitest::FixedFont;
using guitest::logCallback;
using guitest::notifications;
using guitest::RecordingSurface;

// Id 4 and logCallback are the same for every control in these tests, so reports are told apart by
// the object's address, which is what countOf is given. The font stays unset here; callers that
// need measuring or text set it themselves.
GUIControlData record(RectI rect, uint32_t type, const char* text = nullptr) {
  GUIControlData d;
  d.id = 4;
  d.rect = rect;
  d.style = guiflag::kMenuStyle;
  d.typeId = type;
  d.text = text;
  d.callback = logCallback;
  return d;
}

// Each key is a character and a key code; "\x01" before a text sends it as
// the box's new text, "\x02" sends a null text.
struct KeyCase {
  const char* name;
  uint32_t maxLength;
  int32_t width;
  // The character goes out as the first parameter of kKey and the key code as the second. Removal
  // follows the code: {0, 8} deletes, while the character 0 adds nothing.
  std::vector<std::pair<int, uint32_t>> keys;
  const char* setText;  // sent before the keys when not null
  // Separate from setText because a null setText means that no message is sent at all, while this
  // sends kSetText with a null text.
  bool nullText;
  std::string expected;
  // Expected number of kEditKey notifications; only the enter case has one, so ordinary typing
  // must stay silent.
  int reports;
};

// Two limits stop typing, the character count and the box's width. With six pixels a character, a
// box 30 wide holds five (5 * 6 = 30) and refuses the sixth, which would need 36. A key code with
// the top bit set no longer equals kBack, so 'a' sent with it is typed instead of deleting.
TEST(GuiEditBox, Keys) {
  constexpr uint32_t kBack = 8, kEnter = 13;
  const std::vector<KeyCase> cases = {
      {"typed and removed", 128, 200, {{'a', 65}, {'b', 66}, {0, kBack}}, nullptr, false, "a", 0},
      {"backspace on empty", 128, 200, {{0, kBack}, {0, kBack}}, nullptr, false, "", 0},
      {"enter is reported", 128, 200, {{'a', 65}, {'\r', kEnter}}, nullptr, false, "a", 1},
      {"the length limit",
       3,
       200,
       {{'a', 65}, {'b', 66}, {'c', 67}, {'d', 68}},
       nullptr,
       false,
       "abc",
       0},
      {"the box's width",
       128,
       30,
       {{'a', 65}, {'b', 66}, {'c', 67}, {'d', 68}, {'e', 69}, {'f', 70}},
       nullptr,
       false,
       "abcde",
       0},
      {"unprintable", 128, 200, {{7, 71}}, nullptr, false, "", 0},
      {"a marked backspace types", 128, 200, {{'a', kBack | 0x80000000u}}, nullptr, false, "a", 0},
      {"set text, then type", 4, 200, {{'1', 49}, {'2', 50}}, "xyz", false, "xyz1", 0},
      {"a long text is cut", 4, 200, {{'1', 49}}, "abcdefgh", false, "abcd", 0},
      {"null text, then type", 4, 200, {{'q', 81}}, nullptr, true, "q", 0},
  };
  // Declared outside the loop because each box keeps a pointer to it and must not outlive it.
  FixedFont font;
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is shared and countOf matches by address. Each pass may build its box at the same
    // stack address, so entries of an earlier case would be counted for this one.
    notifications().clear();
    // No expected text contains a 'z', so any remainder of this starting text fails the case.
    GUIEditBox box(record(RectI(0, 0, c.width, 12), guitype::kEditBox, "zz"));
    box.font = &font;
    // The limit has to be in place before the text arrives: with 4, "abcdefgh" is cut to "abcd",
    // and the '1' typed afterwards finds no room.
    box.setMaxLength(c.maxLength);
    box.setText("");
    if (c.setText || c.nullText) {
      box.onMessage(&box, guimsg::kSetText, 0, guiParam(c.nullText ? nullptr : c.setText));
    }
    for (auto [character, key] : c.keys) {
      box.onMessage(&box, guimsg::kKey, GUIParam(character), GUIParam(key));
    }
    EXPECT_EQ(std::string(box.text), c.expected);
    EXPECT_EQ(countOf(&box, guimsg::kEditKey), c.reports);
  }
}

// No setMaxLength call is made, so the box's own limit applies, and the width of 10000 keeps the
// other limit out of the way. Of 130 keys the last two are dropped without harming the 128 already
// there.
TEST(GuiEditBox, TakesTheHundredAndTwentyEighthCharacterOnly) {
  GUIEditBox box(record(RectI(0, 0, 10000, 12), guitype::kEditBox));
  for (int i = 0; i < 130; ++i) box.typeKey('x', 88);
  EXPECT_EQ(std::string(box.text), std::string(128, 'x'));
}

TEST(GuiEditBox, LosingTheFocusReportsAClick) {
  notifications().clear();
  GUIEditBox box(record(RectI(0, 0, 100, 12), guitype::kEditBox));
  // In kFocus the first parameter is the object gaining the focus and the second the one losing
  // it. The box compares itself with them, so this call is a gain and the later one, with the
  // parameters swapped, a loss.
  box.onMessage(&box, guimsg::kFocus, guiParam(&box), 0);
  EXPECT_TRUE(box.flags & guiflag::kFocused);
  // A press alone changes no flag.
  box.flags |= guiflag::kHovered;
  box.onMessage(&box, guimsg::kLeftDown, 0, 0);
  EXPECT_FALSE(box.flags & (guiflag::kPressed | guiflag::kMoving));
  box.onMessage(&box, guimsg::kFocus, 0, guiParam(&box));
  EXPECT_FALSE(box.flags & guiflag::kFocused);
  // The count covers the whole sequence of gain, press and loss, so a second report from the press
  // would fail here too.
  EXPECT_EQ(countOf(&box, guimsg::kClicked), 1);
}

uint32_t fakeNow = 0;
// A plain function reading a global, so that a test can set the time between two draws without
// waiting.
uint32_t fakeTick() { return fakeNow; }

// The caret shows for the first 300 ticks of a cycle and is hidden for the rest. From a start at
// 1000, tick 1299 is 299 in and shows, 1300 is 300 in and does not. At 1601 the cycle is over:
// that draw still hides the caret but starts a new cycle, so 1700 is only 99 in and shows it.
TEST(GuiEditBox, CaretBlinks) {
  plat::setTickSource(fakeTick);
  FixedFont font;
  GUIEditBox box(record(RectI(10, 10, 110, 22), guitype::kEditBox, "ab"));
  box.font = &font;
  box.flags |= guiflag::kFocused;
  // Draws on a new surface each time, so calls of earlier draws cannot count. The box's only "rect
  // " entry is the caret, and rfind with position 0 tests for that prefix alone.
  auto caretShown = [&](uint32_t now) {
    fakeNow = now;
    RecordingSurface surface(200, 100);
    box.draw(&surface, {0, 0});
    return std::count_if(surface.calls.begin(), surface.calls.end(),
                         [](const std::string& s) { return s.rfind("rect ", 0) == 0; }) == 1;
  };
  caretShown(1000);  // past a cycle: the clock restarts
  EXPECT_TRUE(caretShown(1000));
  EXPECT_TRUE(caretShown(1299));
  EXPECT_FALSE(caretShown(1300));
  EXPECT_FALSE(caretShown(1601));  // and restarts again
  EXPECT_TRUE(caretShown(1700));
  // The box's left edge 10 plus one pixel of inset, then two characters of six pixels.
  EXPECT_EQ(box.caretX, 11 + 12);
  // The source outlives this test, so it has to be taken back or later code would go on reading
  // fakeNow.
  plat::setTickSource(nullptr);
}

struct DrawCase {
  const char* name;
  // Returns a new control that the caller must delete. The font and the bitmap are only lent to it
  // and have to live longer than the control.
  std::function<GUIControl*(FixedFont&, GFXBitmap&)> make;
  std::vector<std::string> expected;  // in this order among the calls
  // Exact call strings that must not appear anywhere, whatever the order.
  std::vector<std::string> absent;
};

// Looks for want as a subsequence: other calls may lie between the matches. With calls a, b, c,
// the list a, c passes and c, a fails. An empty list passes.
bool hasInOrder(const std::vector<std::string>& calls, const std::vector<std::string>& want) {
  auto at = calls.begin();
  for (const std::string& w : want) {
    at = std::find(at, calls.end(), w);
    if (at == calls.end()) return false;
    // Steps past the match, so that a string wanted twice needs two calls.
    ++at;
  }
  return true;
}

// Goes through the factory, so the type id must be registered first. The cast yields null when the
// factory builds another class, and the cases that set fields use the result at once, so id and T
// have to agree.
template <typename T>
T* made(RectI rect, uint32_t type, const char* text, FixedFont& font) {
  GUIControlData d = record(rect, type, text);
  d.font = &font;
  return dynamic_cast<T*>(createGUIControlFromData(d));
}

std::vector<DrawCase> drawCases() {
  // Captured by value in the lambdas, since they run after this function has returned.
  const RectI r(10, 10, 60, 30);
  return {
      {"raised button",
       [r](FixedFont& f, GFXBitmap&) { return made<GUIButton>(r, guitype::kButton, "OK", f); },
       {"fill 10,10-60,30 7", "rect 10,10-60,30 0", "line 11,11 59,11 255", "line 11,11 11,29 248",
        "boxtext 10,10-60,30 fmt 12 fg 255 \"OK\""},
       {"rect 14,14-56,26 0"}},
      {"focused and pressed button is sunken",
       [r](FixedFont& f, GFXBitmap&) {
         auto* b = made<GUIButton>(r, guitype::kButton, "OK", f);
         // Pressing swaps the edge colours, so the top line turns from 255 to 248, and shrinks the
         // text box by five pixels on each side, from 10,10-60,30 to 15,15-55,25. The focus frame
         // lies four pixels inside the rectangle in either state.
         b->flags |= guiflag::kFocused | guiflag::kPressed;
         return b;
       },
       {"line 11,11 59,11 248", "rect 14,14-56,26 0", "boxtext 15,15-55,25 fmt 12 fg 255 \"OK\""},
       {}},
      {"focused button has the frame",
       [r](FixedFont& f, GFXBitmap&) {
         auto* b = made<GUIButton>(r, guitype::kButton, "OK", f);
         b->flags |= guiflag::kFocused;
         return b;
       },
       {"line 11,11 59,11 255", "rect 14,14-56,26 0", "boxtext 10,10-60,30 fmt 12 fg 255 \"OK\""},
       {}},
      {"framed text in its colours",
       [r](FixedFont& f, GFXBitmap&) {
         auto* t = made<GUIText>(r, guitype::kText, "hi", f);
         t->flags |= guiflag::kFramed;
         // The frame and the text both take the first of the two colours, 3.
         t->setColors(3, 4);
         return t;
       },
       {"rect 10,10-60,30 3", "boxtext 10,10-60,30 fmt 12 fg 3 \"hi\""},
       {}},
      {"bitmap",
       [r](FixedFont& f, GFXBitmap& b) {
         auto* c = made<GUIBitmap>(r, guitype::kBitmap, nullptr, f);
         c->setBitmap(&b);
         return c;
       },
       {"bitmap 8x8 at 10,10"},
       {}},
      {"one pass when both extra colours are off",
       [r](FixedFont& f, GFXBitmap&) {
         // The absent strings are the two shifted passes, one pixel down and one pixel left, which
         // must not be drawn while the extra colours are unset.
         return made<GUIMultiColorText>(r, guitype::kMultiColorText, "m", f);
       },
       {"boxtext 10,10-60,30 fmt 12 fg 255 \"m\""},
       {"boxtext 10,11-60,31 fmt 12 fg 255 \"m\"", "boxtext 9,10-59,30 fmt 12 fg 255 \"m\""}},
      {"three passes",
       [r](FixedFont& f, GFXBitmap&) {
         auto* t = made<GUIMultiColorText>(r, guitype::kMultiColorText, "m", f);
         // Setting both colours turns on the shifted passes. The unshifted text has to come last,
         // or the shifted copies would cover it.
         t->secondColor = 5;
         t->thirdColor = 6;
         return t;
       },
       {"boxtext 10,11-60,31 fmt 12 fg 255 \"m\"", "boxtext 9,10-59,30 fmt 12 fg 255 \"m\"",
        "boxtext 10,10-60,30 fmt 12 fg 255 \"m\""},
       {}},
      {"block text wraps",
       [](FixedFont& f, GFXBitmap&) {
         // At six pixels a character "one two" needs 42 and the box has 40, so each word gets its
         // own line. A broken line keeps its trailing space, and lines are eight pixels apart.
         return made<GUIMultiColorBlockText>(RectI(0, 0, 40, 40), guitype::kMultiColorBlockText,
                                             "one two three", f);
       },
       {"text 0,0 \"one \"", "text 0,8 \"two \"", "text 0,16 \"three\""},
       {}},
      {"group frame with its caption",
       [](FixedFont& f, GFXBitmap&) {
         // The frame runs four pixels inside the rectangle. Its top edge is two pieces, 4 to 9 and
         // 26 to 96, leaving a gap for the caption's box from 8 to 24.
         return made<GUIGroupControl>(RectI(0, 0, 100, 50), guitype::kGroup, "ab", f);
       },
       {"line 4,4 9,4 0", "line 26,4 96,4 0", "line 4,4 4,46 0", "line 4,46 96,46 0",
        "line 96,46 96,4 0", "boxtext 8,0-24,8 fmt 12 fg 255 \"ab\""},
       {}},
      {"menu button centres its line",
       [r](FixedFont& f, GFXBitmap& b) {
         // The line is eight pixels high in a button of 20, so it starts (20 - 8) / 2 = 6 below
         // the top, at 16.
         auto* m = made<GUIMenuButton>(r, guitype::kMenuButton, "go", f);
         m->setBitmap(&b);
         return m;
       },
       {"bitmap 8x8 at 10,10", "boxtext 10,16-60,24 fmt 12 fg 255 \"go\""},
       {}},
      {"pressed bitmap button moves",
       [r](FixedFont& f, GFXBitmap& b) {
         auto* m = made<GUIBitmapButton>(r, guitype::kBitmapButton, nullptr, f);
         m->setBitmap(&b);
         // The press shows as a shift of three pixels both ways, from 10,10 to 13,13.
         m->flags |= guiflag::kFocused | guiflag::kPressed;
         return m;
       },
       {"bitmap 8x8 at 13,13"},
       {}},
      {"texture button stretches and frames the focus",
       [r](FixedFont& f, GFXBitmap& b) {
         auto* m = made<GUITextureButton>(r, guitype::kTextureButton, nullptr, f);
         // The 8x8 picture is stretched to the control's size, 50 by 20, and the focus frame lies
         // two pixels inside.
         m->setBitmap(&b);
         m->flags |= guiflag::kFocused;
         return m;
       },
       {"stretch 8x8 at 10,10 to 50,20", "rect 12,12-58,28 0"},
       {}},
      {"slider thumb along the track",
       [r](FixedFont& f, GFXBitmap& b) {
         // The thumb's corner is control + track origin + position - hot spot: across 10 + 5 + 20
         // - 1 = 34, down 10 + 2 - 1 = 11. The position moves it only sideways.
         auto* s = made<GUISliderControl>(r, guitype::kSlider, nullptr, f);
         s->thumbBitmap = &b;
         s->trackOrigin = {5, 2};
         s->thumbHotSpot = {1, 1};
         s->position = 20;
         return s;
       },
       {"bitmap 8x8 at 34,11"},
       {}},
      {"radio rows and markers",
       [](FixedFont& f, GFXBitmap& b) {
         auto* g = made<GUIRadioControl>(RectI(0, 0, 10, 10), guitype::kRadio, nullptr, f);
         // Both states get the same picture, so the expected marker calls hold whichever row is
         // selected.
         g->setBitmaps(&b, &b);
         g->setRowHeight(12);
         g->setOptionCount(2);
         g->setOptionText(0, "a");
         g->setOptionText(1, "bc");
         return g;
       },
       {"boxtext 10,0-16,12 fmt 12 fg 255 \"a\"", "bitmap 8x8 at 0,0",
        "boxtext 10,12-22,24 fmt 12 fg 255 \"bc\"", "bitmap 8x8 at 0,12"},
       {}},
      {"check box beside its text",
       [r](FixedFont& f, GFXBitmap& b) {
         auto* c = made<GUICheckBoxControl>(r, guitype::kCheckBox, "on", f);
         c->setBitmaps(&b, &b);
         c->checked = 1;
         return c;
       },
       {"bitmap 8x8 at 10,10", "boxtext 22,10-46,18 fmt 12 fg 255 \"on\""},
       {}},
  };
}

TEST(GuiDrawing, EachControlOnARecordingSurface) {
  // Must come before any case is made, or the factory would not know the extended types. The reset
  // at the end keeps the registration from reaching other tests.
  registerExtendedGUITypes();
  FixedFont font;
  std::unique_ptr<GFXBitmap> picture(GFXBitmap::create(8, 8, 8));
  for (const DrawCase& c : drawCases()) {
    SCOPED_TRACE(c.name);
    // Deleted at the end of each pass, while the font and picture it points to are still alive.
    std::unique_ptr<GUIControl> control(c.make(font, *picture));
    ASSERT_TRUE(control);
    RecordingSurface surface(640, 480);
    RectI origin(0, 0, 0, 0);
    // Drawn by message rather than by a direct call, so the dispatch is covered as well. The
    // second parameter carries the parent's rectangle, here at 0,0, which leaves control
    // coordinates equal to surface coordinates.
    control->onMessage(control.get(), guimsg::kDraw, guiParam(&surface), guiParam(&origin));
    std::string all;
    for (const std::string& s : surface.calls) all += s + "\n";
    EXPECT_TRUE(hasInOrder(surface.calls, c.expected)) << all;
    for (const std::string& s : c.absent) {
      EXPECT_EQ(std::find(surface.calls.begin(), surface.calls.end(), s), surface.calls.end()) << s;
    }
  }
  resetGUIFactories();
}

TEST(GuiDrawing, DialogsDrawTheirTitleAndChildrenAtTheirOrigin) {
  FixedFont font;
  GUIControlData d = record(RectI(100, 50, 300, 150), guitype::kDialog, "Title");
  d.style = guiflag::kMenuStyle | guiflag::kTitleBar;
  d.font = &font;
  GUIDialog dialog(d);
  GUIControlData b = record(RectI(10, 30, 60, 50), guitype::kButton);
  // Giving the focus to a new control also puts it into the dialog: nothing else adds the button,
  // yet it is drawn below.
  dialog.setFocus(createGUIControlFromData(b));
  GUIControlData a = record(RectI(5, 5, 20, 20), guitype::kDialog);
  // kAbsolute keeps the child dialog at 5,5 on the surface. The button lacks it and is shifted by
  // the dialog's corner: 10 + 100, 30 + 50 gives 110,80.
  a.style = guiflag::kMenuStyle | guiflag::kAbsolute;
  dialog.addChildDialog(new GUIDialog(a));
  RecordingSurface surface(640, 480);
  RectI origin(0, 0, 0, 0);
  dialog.onMessage(&dialog, guimsg::kDraw, guiParam(&surface), guiParam(&origin));
  // The order is part of the check: background, title, controls, then child dialogs, so that later
  // ones lie on top.
  EXPECT_TRUE(hasInOrder(
      surface.calls, {"fill 100,50-300,150 7", "text 110,54 \"Title\"", "line 298,66 102,66 248",
                      "fill 110,80-160,100 7", "fill 5,5-20,20 7"}));
  // Hiding the dialog must silence its children too, although their own flags are unchanged.
  dialog.flags &= ~guiflag::kVisible;
  surface.calls.clear();
  dialog.onMessage(&dialog, guimsg::kDraw, guiParam(&surface), guiParam(&origin));
  EXPECT_TRUE(surface.calls.empty());
}

TEST(GuiDrawing, BitmapDialogsTakeOrStretchTheirPicture) {
  std::unique_ptr<GFXBitmap> picture(GFXBitmap::create(200, 100, 8));
  // Both dialogs start from this 40 by 40 rectangle. The first takes on the picture's 200 by 100,
  // the second keeps its size and scales the picture to it.
  GUIControlData d = record(RectI(10, 10, 50, 50), guitype::kBitmapDialog);
  GUIBitmapDlg natural(d);
  natural.setBitmap(picture.get());
  EXPECT_EQ(natural.getSize(), Point2I(200, 100));
  GUITextureDlg stretched(d);
  stretched.setBitmap(picture.get());
  EXPECT_EQ(stretched.getSize(), Point2I(40, 40));
  RecordingSurface surface(640, 480);
  stretched.draw(&surface, {0, 0});
  natural.draw(&surface, {0, 0});
  EXPECT_EQ(surface.calls, (std::vector<std::string>{"stretch 200x100 at 10,10 to 40,40",
                                                     "bitmap 200x100 at 10,10"}));
}

TEST(GuiBitmapButton, ColourZeroIsTransparentForThePointer) {
  std::unique_ptr<GFXBitmap> face(GFXBitmap::create(4, 4, 8));
  for (int y = 0; y < 4; ++y) {
    // Columns 0 and 1 are transparent, 2 and 3 are solid. With the button at 10, pointer x 11
    // falls on column 1 and misses, while 12 falls on column 2 and hits.
    for (int x = 0; x < 4; ++x) face->row(y)[x] = x < 2 ? 0 : 9;
  }
  GUIBitmapButton button(record(RectI(10, 10, 20, 20), guitype::kBitmapButton));
  button.setBitmap(face.get());
  EXPECT_FALSE(button.hitTest({0, 0}, {11, 11}));
  EXPECT_TRUE(button.hitTest({0, 0}, {12, 11}));
  EXPECT_FALSE(button.hitTest({0, 0}, {15, 11}));  // inside the control, past the picture
}

TEST(GuiSprite, FrozenSpriteNeitherMovesNorRefreshes) {
  GFXSprite sprite(RectI(0, 0, 10, 10), {2, 3}, guiflag::kFrozen);
  // Moved by hand so the two rectangles differ: a frozen update must neither add the velocity nor
  // copy rect to shownRect.
  sprite.rect = RectI(1, 1, 11, 11);
  sprite.update({0, 0}, 1.0f);
  EXPECT_EQ(sprite.rect, RectI(1, 1, 11, 11));
  EXPECT_EQ(sprite.shownRect, RectI(0, 0, 10, 10));
  // Assigned, not added, so kFrozen goes away. The step is then velocity times elapsed time: 1 + 2
  // * 2 = 5 across and 1 + 3 * 2 = 7 down.
  sprite.flags = guiflag::kTimeScaled;
  sprite.update({0, 0}, 2.0f);
  EXPECT_EQ(sprite.rect, RectI(5, 7, 15, 17));
  EXPECT_EQ(sprite.shownRect, sprite.rect);
}

}  // namespace
