// Event sequences through the manager, as the input gives them, against the
// notifications the controls and dialogs report and the flags they end with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "services/input/InputEvent.h"
#include "simview/gui/GUIBasicControls.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIExtendedControls.h"
#include "simview/gui/GUIFactory.h"
#include "simview/gui/GUIManager.h"
#include "simview/gui/GUIManagerInput.h"
#include "tests/support/TempFolder.h"

namespace {

using guitest::countOf;
using guitest::logCallback;
using guitest::notifications;

// Coordinates are screen pixels, not relative to a dialog or control.
struct Step {
  uint32_t message;
  int32_t x, y;
};

// The message carries the addresses of two locals, valid only during this call, so a receiver that
// wants the point later has to copy it. The default target leaves it to the manager to find the
// receiver.
void send(GUIManager& m, const Step& s) {
  Point2I point(s.x, s.y);
  RectI none(0, 0, 0, 0);
  m.sendMessage(GUITarget(), s.message, guiParam(&point), guiParam(&none));
}

// With a null parent and the default style the object belongs to the manager itself; controls
// meant for a dialog name it as parent.
GUIControlData data(uint32_t id, RectI rect, uint32_t type, GUIDialog* parent = nullptr,
                    uint32_t style = guiflag::kMenuStyle) {
  GUIControlData d;
  d.id = id;
  d.rect = rect;
  d.style = style;
  d.typeId = type;
  d.parent = parent;
  d.callback = logCallback;
  return d;
}

class GuiInteraction : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factories have to know the extended types before any test adds a slider, check box or
    // radio group.
    registerExtendedGUITypes();
    notifications().clear();
    // The corner at 100,100 makes screen and dialog coordinates differ, so a missing conversion
    // shows up. A control at 10,10 is hit at 110,110.
    GUIControlData d = data(100, RectI(100, 100, 300, 250), guitype::kDialog);
    dialog = manager.createDialog(d);
  }
  // Runs before the fixture's members are destroyed, so the manager and its controls are still
  // alive when the factories are reset.
  void TearDown() override { resetGUIFactories(); }

  // The control belongs to the manager's tree, so tests must not delete it. The result is null if
  // the factory builds a class other than T.
  template <typename T>
  T* add(uint32_t id, RectI rect, uint32_t type) {
    GUIControlData d = data(id, rect, type, dialog);
    return dynamic_cast<T*>(manager.createControl(d));
  }
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) send(manager, s);
  }

  GUIManager manager;
  // Points into the manager's tree and is not deleted here.
  GUIDialog* dialog = nullptr;
};

// Beware of the two names: kMove here is the pointer moving, while guimsg::kMove is the report
// that a dialog or control has changed its place. The tests below use both.
constexpr uint32_t kMove = guimsg::kPointerMove, kDown = guimsg::kLeftDown, kUp = guimsg::kLeftUp,
                   kDrag = guimsg::kLeftDrag;

// The button covers (110, 110)-(160, 130) on the screen.
struct ButtonCase {
  const char* name;
  // Flags taken off the new button before the steps run; 0 leaves it as created.
  uint32_t clearFlags;
  std::vector<Step> steps;
  int clicks;
};

// A click needs both the press and the release on the button. Its right and lower edges belong to
// it, so (160, 130) still hits the rectangle (110, 110)-(160, 130).
TEST_F(GuiInteraction, ButtonClicksOnlyWhenReleasedOverIt) {
  const std::vector<ButtonCase> cases = {
      {"press and release", 0, {{kMove, 120, 120}, {kDown, 120, 120}, {kUp, 120, 120}}, 1},
      {"press, move off, release",
       0,
       {{kMove, 120, 120}, {kDown, 120, 120}, {kMove, 250, 200}, {kUp, 250, 200}},
       0},
      {"press off, release over",
       0,
       {{kMove, 250, 200}, {kDown, 250, 200}, {kMove, 120, 120}, {kUp, 120, 120}},
       0},
      {"right and lower edges count",
       0,
       {{kMove, 160, 130}, {kDown, 160, 130}, {kUp, 160, 130}},
       1},
      {"disabled", guiflag::kEnabled, {{kMove, 120, 120}, {kDown, 120, 120}, {kUp, 120, 120}}, 0},
      {"no hit test", 0, {{kMove, 120, 120}, {kDown, 120, 120}, {kUp, 120, 120}}, 0},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's button, which would otherwise lie under the same points and
    // could take the events. Clearing the log afterwards also drops whatever the removal reported,
    // and a new button at a reused address starts from zero.
    dialog->deleteAllControls();
    notifications().clear();
    auto* button = add<GUIButton>(1, RectI(10, 10, 60, 30), guitype::kButton);
    ASSERT_TRUE(button);
    button->flags &= ~c.clearFlags;
    // This flag has to be set, which clearFlags cannot express, so the case is recognised by its
    // name. Renaming the case means changing this string as well.
    if (std::string(c.name) == "no hit test") button->flags |= guiflag::kNoHitTest;
    run(c.steps);
    EXPECT_EQ(countOf(button, guimsg::kClicked), c.clicks);
    // Holds for every case, also when the release happens off the button.
    EXPECT_FALSE(button->flags & guiflag::kPressed);
  }
}

TEST_F(GuiInteraction, DialogFollowsADragOnlyWhenMovable) {
  for (bool movable : {false, true}) {
    SCOPED_TRACE(movable);
    // Done before the log is cleared, so that a report of this move is not counted as part of the
    // drag.
    dialog->moveTo({100, 100});
    dialog->setFlags(guiflag::kMovable, movable);
    notifications().clear();
    run({{kMove, 150, 200},
         {kDown, 150, 200},
         {kMove, 160, 205},
         {kMove, 170, 215},
         {kUp, 170, 215}});
    // The pointer goes from (150, 200) to (170, 215), so the dialog shifts by (20, 15). Each of
    // the two moves with the button held gives one report.
    Point2I expected = movable ? Point2I(120, 115) : Point2I(100, 100);
    EXPECT_EQ(dialog->getPosition(), expected);
    EXPECT_EQ(countOf(dialog, guimsg::kMove), movable ? 2 : 0);
    EXPECT_FALSE(dialog->flags & (guiflag::kMoving | guiflag::kPressed));
  }
}

TEST_F(GuiInteraction, ControlDragWithoutMovableKeepsItsAnchor) {
  auto* button = add<GUIButton>(1, RectI(10, 10, 60, 30), guitype::kButton);
  run({{kMove, 120, 120}, {kDown, 120, 120}, {kMove, 130, 125}});
  EXPECT_EQ(countOf(button, guimsg::kMove), 0);
  // The anchor stays at the press point while the control may not move. If it followed the
  // pointer, the next move would start from a distance of zero.
  EXPECT_EQ(button->dragAnchor, Point2I(120, 120));
  EXPECT_EQ(button->rect, RectI(10, 10, 60, 30));
  button->flags |= guiflag::kMovable;
  // The pointer repeats its last place, yet the button moves by the full (130, 125) - (120, 120) =
  // (10, 5), because the distance is taken from the anchor.
  run({{kMove, 130, 125}});
  EXPECT_EQ(countOf(button, guimsg::kMove), 1);
  EXPECT_EQ(button->rect, RectI(20, 15, 70, 35));
}

TEST_F(GuiInteraction, SliderLeftMidDragReleasesAndClicks) {
  auto* slider = add<GUISliderControl>(5, RectI(10, 10, 110, 30), guitype::kSlider);
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->range, 101);
  // The track now starts at screen x 100 + 10 + 10 = 120, and the position is the pointer's
  // distance from there: a press at 150 gives 30.
  slider->trackOrigin = {10, 0};
  slider->range = 80;
  run({{kMove, 150, 120}, {kDown, 150, 120}});
  EXPECT_EQ(slider->position, 30);
  EXPECT_TRUE(slider->dragging);
  // Positions are held between 0 and range, both included: 112 - 120 = -8 becomes 0, and 205 - 120
  // = 85 becomes 80.
  run({{kDrag, 112, 120}});
  EXPECT_EQ(slider->position, 0);  // left of the track
  run({{kDrag, 205, 120}});
  EXPECT_EQ(slider->position, 80);  // past its end
  run({{kMove, 150, 200}});         // off the slider with the button held
  EXPECT_FALSE(slider->dragging);
  // Leaving the slider ends the drag as a release would, with one kLeftUp and one click. The real
  // release that follows must not click again.
  EXPECT_EQ(countOf(slider, guimsg::kLeftUp), 1);
  EXPECT_EQ(countOf(slider, guimsg::kClicked), 1);
  run({{kUp, 150, 200}});
  EXPECT_EQ(countOf(slider, guimsg::kClicked), 1);
}

TEST_F(GuiInteraction, CheckBoxTogglesOnThePressAndClicksOnce) {
  auto* box = add<GUICheckBoxControl>(6, RectI(10, 10, 40, 30), guitype::kCheckBox);
  ASSERT_TRUE(box);
  // The check box differs from the button: it toggles and reports its click on the press, and the
  // release adds nothing.
  run({{kMove, 120, 120}, {kDown, 120, 120}});
  EXPECT_EQ(box->checked, 1u);
  EXPECT_EQ(countOf(box, guimsg::kClicked), 1);
  run({{kUp, 120, 120}});
  EXPECT_EQ(countOf(box, guimsg::kClicked), 1);
  // No move is needed before this press, since the pointer has not left the box.
  run({{kDown, 120, 120}, {kUp, 120, 120}});
  EXPECT_EQ(box->checked, 0u);
  EXPECT_EQ(countOf(box, guimsg::kClicked), 2);
}

TEST_F(GuiInteraction, RadioRowsSelectByThePressHeight) {
  guitest::FixedFont font;
  struct Row {
    int32_t below;
    int32_t selected, option;
  };
  // The row is the distance below the control's top divided by the row height of 12: 15 gives 1,
  // 35 gives 2. At 36 the pointer is on the lower edge, which still counts as inside, and gives
  // row 3. That is past the three options, so selectedOption answers -1.
  for (Row row : {Row{0, 0, 0}, Row{15, 1, 1}, Row{35, 2, 2}, Row{36, 3, -1}}) {
    SCOPED_TRACE(row.below);
    dialog->deleteAllControls();
    auto* radio = add<GUIRadioControl>(7, RectI(10, 10, 100, 46), guitype::kRadio);
    // Set before the texts, because the control's width is measured with this font.
    radio->font = &font;
    radio->setRowHeight(12);
    radio->setOptionCount(3);
    radio->setOptionText(0, "one");
    // An option keeps at most 43 characters, and the control widens to the longest one: 43 * 6 =
    // 258 pixels from its left edge.
    radio->setOptionText(1, std::string(60, 'x').c_str());
    // Index 5 lies outside the three options and has to leave the control unchanged.
    radio->setOptionText(5, "ignored");
    EXPECT_EQ(std::string(radio->options[1]), std::string(43, 'x'));
    EXPECT_EQ(radio->rect, RectI(10, 10, 10 + 43 * 6, 46));
    run({{kMove, 115, 110 + row.below}, {kDown, 115, 110 + row.below}});
    EXPECT_EQ(radio->selected, row.selected);
    EXPECT_EQ(radio->selectedOption(), row.option);
  }
}

TEST_F(GuiInteraction, AFocusedRadioGroupTakesAKeyThatCarriesNoPoint) {
  guitest::FixedFont font;
  auto* radio = add<GUIRadioControl>(7, RectI(10, 10, 100, 46), guitype::kRadio);
  radio->font = &font;
  radio->setRowHeight(12);
  radio->setOptionCount(2);
  radio->selected = 1;
  dialog->setFocus(radio);
  // For pointer messages the first parameter is the address of a point, but for a key it is the
  // character, here 0. The radio group must check the message before reading it as a point.
  manager.sendMessage(GUITarget(), guimsg::kKey, 0, GUIParam('\t'));
  EXPECT_EQ(radio->selected, 1);
}

TEST_F(GuiInteraction, FocusNextAndPreviousWalkTheFocusOrder) {
  auto* third = add<GUIButton>(3, RectI(0, 0, 5, 5), guitype::kButton);
  auto* second = add<GUIButton>(2, RectI(0, 0, 5, 5), guitype::kButton);
  auto* first = add<GUIButton>(1, RectI(0, 0, 5, 5), guitype::kButton);
  // Each new control goes to the front of the list, which is why they are created in reverse.
  EXPECT_EQ(dialog->controls, first);
  // Sends the message, checks that exactly one control holds the focus, and returns the head of
  // the list, where the focused control is kept.
  auto focus = [&](uint32_t message) {
    manager.sendMessage(GUITarget(), message);
    int focused = 0;
    for (GUIControl* c = dialog->controls; c; c = c->next)
      focused += (c->flags & guiflag::kFocused) != 0;
    EXPECT_EQ(focused, 1);
    return dialog->controls;
  };
  // Focusing moves a control to the head. Next takes the one after the head, so from 1, 2, 3 it
  // gives 2, 1, 3 and then 1, 2, 3 again. Previous takes the last one, so it reaches 3, 2 and 1 in
  // turn.
  EXPECT_EQ(focus(guimsg::kFocusNext), second);
  EXPECT_EQ(focus(guimsg::kFocusNext), first);
  EXPECT_EQ(focus(guimsg::kFocusPrevious), third);
  EXPECT_EQ(focus(guimsg::kFocusPrevious), second);
  EXPECT_EQ(focus(guimsg::kFocusPrevious), first);
  // An id that matches no control takes the focus away from the present one.
  dialog->setFocus(GUIControlRef::byId(99));
  EXPECT_FALSE(first->flags & guiflag::kFocused);
}

TEST_F(GuiInteraction, PressRaisesTheDialogAndItsAncestors) {
  GUIControlData a = data(1, RectI(0, 0, 200, 200), guitype::kDialog);
  GUIDialog* outer = manager.createDialog(a);
  GUIControlData c = data(2, RectI(10, 10, 60, 60), guitype::kDialog, outer);
  GUIDialog* child = manager.createDialog(c);
  GUIControlData d = data(3, RectI(100, 100, 150, 150), guitype::kDialog, outer);
  GUIDialog* sibling = manager.createDialog(d);
  GUIControlData b = data(4, RectI(50, 50, 250, 250), guitype::kDialog);
  GUIDialog* front = manager.createDialog(b);
  GUIControlData f = data(9, RectI(0, 0, 5, 5), guitype::kButton, front);
  GUIControl* focused = manager.createControl(f);
  EXPECT_EQ(manager.dialogs, front);
  // New children go to the front as well, so the later sibling starts ahead of child.
  EXPECT_EQ(outer->childDialogs, sibling);
  notifications().clear();

  // The point lies in outer and child only, as front begins at 50,50. The press brings child ahead
  // of its sibling and outer ahead of front, and the innermost dialog becomes the active one.
  run({{kMove, 15, 15}, {kDown, 15, 15}});
  EXPECT_EQ(manager.dialogs, outer);
  EXPECT_EQ(outer->childDialogs, child);
  EXPECT_EQ(manager.activeDialog, child);
  // The focused control of the dialog that was active loses its focus.
  bool told = false;
  for (const guitest::Notification& n : notifications()) {
    told |= n.object == focused && n.message == guimsg::kFocus && n.p2 == guiParam(focused);
  }
  EXPECT_TRUE(told);
  EXPECT_FALSE(focused->flags & guiflag::kFocused);
  // A release goes to the active dialog even off it.
  notifications().clear();
  // The point is outside all the dialogs, so only the active one can receive this release and drop
  // its pressed flag.
  run({{kUp, 400, 400}});
  EXPECT_FALSE(child->flags & guiflag::kPressed);

  EXPECT_TRUE(manager.sendMessage(GUITarget::dialogId(4), guimsg::kFocus));
  EXPECT_EQ(manager.activeDialog, front);
  // Without a target there is nothing to focus: the call reports failure and the active dialog
  // stays.
  EXPECT_FALSE(manager.sendMessage(GUITarget(), guimsg::kFocus));
  EXPECT_EQ(manager.activeDialog, front);
}

TEST_F(GuiInteraction, AttachToActiveStyleDecidesWhereAControlGoes) {
  GUIControlData inside = data(1, RectI(0, 0, 5, 5), guitype::kButton, nullptr,
                               guiflag::kMenuStyle | guiflag::kAttachToActive);
  // data() fills in a callback, so it is removed here to show that the control takes over the
  // dialog's.
  inside.callback = nullptr;
  GUIControl* c = manager.createControl(inside);
  EXPECT_EQ(dialog->controls, c);
  EXPECT_TRUE(c->flags & guiflag::kFocused);
  EXPECT_EQ(c->callback, logCallback);  // the active dialog's
  // No parent and no kAttachToActive, so this one goes to the manager's own list and gets the
  // manager's focus, although a dialog is active.
  GUIControlData loose = data(2, RectI(0, 0, 5, 5), guitype::kButton);
  GUIControl* l = manager.createControl(loose);
  EXPECT_EQ(manager.controls, l);
  EXPECT_EQ(manager.focusControl, l);
}

// The pointer, in pixels, as the dialog's callback last saw it move.
Point2I lastPointer{-1, -1};
GUIParam lastKey = 0, lastCharacter = 0;
// Results go to globals because a callback is a plain function. The point is copied, as its
// address need not stay valid after the call.
int32_t capture(void*, uint32_t message, GUIParam p1, GUIParam p2) {
  if (message == guimsg::kPointerMove) lastPointer = guiPoint(p1);
  if (message == guimsg::kKey) {
    lastCharacter = p1;
    lastKey = p2;
  }
  return 0;
}

TEST_F(GuiInteraction, InputActionsBecomeMessagesInPixels) {
  guiSetPointerArea(640, 480);
  // Covers the whole pointer area, edges included, so every point below reaches this dialog's
  // callback.
  dialog->rect = RectI(0, 0, 639, 479);
  dialog->callback = capture;
  InputEvent e;
  struct Axis {
    uint32_t first, second;
    float a, b;
    Point2I expected;
  };
  // The axes arrive as separate events in either order, as fractions of the area: 0.5 * 640 = 320,
  // 0.25 * 480 = 120, and 0.999 * 640 = 639.36 is cut to 639. The cases with 0.0 first show that a
  // zero value still counts as an axis received.
  for (Axis axis : {Axis{guiaction::kPointerX, guiaction::kPointerY, 0.5f, 0.25f, {320, 120}},
                    Axis{guiaction::kPointerX, guiaction::kPointerY, 0.0f, 0.25f, {0, 120}},
                    Axis{guiaction::kPointerY, guiaction::kPointerX, 0.0f, 0.999f, {639, 0}}}) {
    // A value outside the area, so a move sent too early, after one axis, is noticed.
    lastPointer = {-1, -1};
    e.code = axis.first;
    e.value = axis.a;
    GUIManager::handleInputEvent(e);
    EXPECT_EQ(lastPointer, Point2I(-1, -1));  // one axis alone does not move
    e.code = axis.second;
    e.value = axis.b;
    GUIManager::handleInputEvent(e);
    EXPECT_EQ(lastPointer, axis.expected);
  }
  e = {};
  e.code = guiaction::kTypedKey;
  // Above 127 on purpose: the character arrives as a signed byte, 233 - 256 = -23.
  e.character = 0xE9;
  e.key = 65;
  // This flag comes through as the top bit of the key code, so 65, or 0x41, becomes 0x80000041.
  // Without it the code arrives plain.
  e.flags = 0x10;
  GUIManager::handleInputEvent(e);
  EXPECT_EQ(lastCharacter, -23);
  EXPECT_EQ(uint32_t(lastKey), 0x80000041u);
  e.flags = 0;
  GUIManager::handleInputEvent(e);
  EXPECT_EQ(uint32_t(lastKey), 65u);
  // The area is not part of the fixture, so it would otherwise carry over to later tests.
  guiSetPointerArea(0, 0);
}

TEST(GuiManager, InputWithoutACurrentManagerIsDropped) {
  // On the heap so that it can be destroyed in mid-test. Construction makes it the current manager
  // and destruction clears that, after which input returns 0.
  auto* manager = new GUIManager;
  EXPECT_EQ(GUIManager::current(), manager);
  delete manager;
  EXPECT_EQ(GUIManager::current(), nullptr);
  InputEvent e;
  e.code = guiaction::kLeftDown;
  EXPECT_EQ(GUIManager::handleInputEvent(e), 0);
  EXPECT_FALSE(simGuiIsOpen());
}

TEST(GuiManager, GuiFileSavedAndLoadedGivesTheSameTree) {
  testsupport::TempFolder folder;
  std::string name = folder.file("menu.gui");
  {
    // Lives in its own block, so the saved tree is gone before the file is read back into a new
    // manager.
    GUIManager manager;
    GUIControlData d = data(10, RectI(5, 5, 105, 105), guitype::kDialog);
    GUIDialog* dialog = manager.createDialog(d);
    GUIControlData c = data(1, RectI(1, 1, 9, 9), guitype::kEditBox, dialog);
    manager.createControl(c);
    GUIControlData loose = data(2, RectI(1, 1, 9, 9), guitype::kButton);
    manager.createControl(loose);
    EXPECT_TRUE(simGuiIsOpen());
    ASSERT_TRUE(manager.sendMessage(GUITarget(), guimsg::kSave, guiParam(name.c_str())));
    // The file is the chunk plus eight bytes in front of or around it that getChunkSize does not
    // count.
    EXPECT_EQ(folder.read("menu.gui").size(), 8 + manager.getChunkSize());
  }
  std::unique_ptr<GUIManager> back(GUIManager::createFromFile(name.c_str()));
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->dialogs);
  // The active dialog and the focus in both the dialog and the manager have to be in place after
  // loading, without any focus message being sent.
  EXPECT_EQ(back->activeDialog, back->dialogs);
  EXPECT_EQ(back->dialogs->id, 10u);
  ASSERT_TRUE(back->dialogs->controls);
  EXPECT_TRUE(back->dialogs->controls->flags & guiflag::kFocused);
  ASSERT_TRUE(back->controls);
  EXPECT_EQ(back->focusControl, back->controls);
  EXPECT_FALSE(back->loadFile(folder.file("missing.gui").c_str()));
  EXPECT_TRUE(back->dialogs);  // a file that cannot be opened changes nothing
  // A cut file fails; the tree read so far stays.
  std::string whole = folder.read("menu.gui");
  // Ten bytes short, so reading runs out before the end of the tree.
  folder.write("cut.gui", whole.substr(0, whole.size() - 10));
  EXPECT_FALSE(back->loadFile(folder.file("cut.gui").c_str()));
}

}  // namespace
