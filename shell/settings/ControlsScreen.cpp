#include "shell/settings/ControlsScreen.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "services/input/InputCodes.h"
#include "services/input/PlayerActions.h"
#include "services/input/PlayerInputMap.h"
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "shell/controls/menus/DropMenu.h"
#include "shell/controls/pages/ScreenPages.h"
#include "shell/screens/Screens.h"
#include "shell/settings/SettingsControls.h"
#include "shell/settings/SettingsLeave.h"
#include "shell/strings/ShellStrings.h"
#include "toolbox/iface/TBIButton.h"

namespace shell {

namespace {

constexpr uint32_t kSwitcher = 15000, kBackA = 15001, kBackB = 15002, kFirstTab = 15003;
constexpr uint32_t kPageArt = 15008, kUp = 15009, kDown = 15010, kThumb = 15011;
constexpr uint32_t kFirstPageControl = 15012, kLastPageControl = 15014;
constexpr uint32_t kFirstNames = 15016, kFirstBindings = 15021, kSecondBindings = 15026;
constexpr uint32_t kMenu = 15031, kMenuPanel = 15032, kMenuCloseA = 15034, kMenuCloseB = 15036;
constexpr uint32_t kMenuGraphics = 15033, kMenuMainMenu = 15041, kMenuQuit = 15042;
constexpr int32_t kMenuItemsShown[] = {0, 1, 3, 8, 9};  // 15033, 15034, 15036, 15041, 15042
constexpr uint32_t kFirstActionCode = io::gameEvent(act::kQuit);
constexpr int32_t kMouseTextId = 232, kJoyTextId = 233, kHatTextId = 234;
constexpr uint32_t kFirstJoystickButton = 4095;
// A button's release has a code of its own, this far above its press: both
// name the same button.
constexpr uint32_t kJoystickReleaseOffset = io::kJoystickButtonUp - io::kJoystickButton;
constexpr uint32_t kFirstCharacterKey = 48, kLastCharacterKey = 90;
constexpr char kUnbound[] = "--", kUnnamed[] = "???";

constexpr uint32_t code(uint32_t index) { return kFirstActionCode + index; }

// Each page's actions by index, in row order, each list ending with 0.
constexpr uint32_t kPage0[] = {code(128), code(129), code(125), code(126), code(127), code(130),
                               code(131), code(112), code(111), code(303), code(304), code(305),
                               code(20),  code(21),  code(22),  code(27),  code(101), code(102),
                               code(103), code(104), code(105), code(106), code(107), code(108),
                               code(109), code(110), code(306), code(307), code(308), code(309),
                               code(310), code(311), 0};
constexpr uint32_t kPage1[] = {
    code(39), code(67), code(68), code(69), code(70), code(71), code(72), code(83), code(84),
    code(85), code(95), code(47), code(44), code(43), code(45), code(46), code(42), code(40),
    code(41), code(50), code(51), code(52), code(53), code(54), code(55), code(56), code(57),
    code(74), code(79), code(76), code(75), code(77), code(78), code(81), code(80), 0};
constexpr uint32_t kPage2[] = {code(23), code(32), code(26), code(25), code(312), 0};
constexpr uint32_t kPage3[] = {code(29), code(30), code(31), code(28), code(3),
                               code(4),  code(6),  code(34), 0};
constexpr uint32_t kPage4[] = {code(0),   code(1), code(13), code(33), code(2),
                               code(141), code(5), code(15), 0};
constexpr const uint32_t* kPageCodes[kControlPages] = {kPage0, kPage1, kPage2, kPage3, kPage4};

void showPage(int32_t page, bool shown);

// Every page is drawn over the one page art, which closes and opens again.
constexpr uint32_t kPageArts[kControlPages] = {kPageArt, kPageArt, kPageArt, kPageArt, kPageArt};
constexpr uint32_t kTabs[kControlPages] = {kFirstTab, kFirstTab + 1, kFirstTab + 2, kFirstTab + 3,
                                           kFirstTab + 4};

struct State {
  PageChange pages{kPageArts, showPage};
  DropMenu menu;
};
State gState;  // the wanted page is kept from visit to visit
std::unique_ptr<PlayerInputMap> gMap;

uint32_t listsOf(int32_t page, int32_t column) {
  const uint32_t first[] = {kFirstNames, kFirstBindings, kSecondBindings};
  return first[column] + uint32_t(page);
}

// A key bound on its press and on its release is one binding, shown once.
bool repeatsTheFirst(uint32_t action, uint32_t device, uint32_t modifier, uint32_t key) {
  uint32_t d = 0, f = 0, m = 0, k = 0;
  return gMap->GetInputMap(action, 0, &d, &f, &m, &k) && d == device && m == modifier && k == key;
}

void bindingText(uint32_t action, uint32_t slot, char* text, size_t size) {
  uint32_t device = 0, flags = 0, modifier = 0, key = 0;
  if (!gMap->GetInputMap(action, slot, &device, &flags, &modifier, &key) ||
      (slot == 1 && repeatsTheFirst(action, device, modifier, key))) {
    std::snprintf(text, size, "%s", kUnbound);
    return;
  }
  if (!FormatBinding(text, size, device, modifier, key)) std::snprintf(text, size, "%s", kUnnamed);
}

void fillLists() {
  for (int32_t page = 0; page < kControlPages; ++page) {
    KelvaroStringList* lists[3];
    for (int32_t c = 0; c < 3; ++c) {
      lists[c] = KVAsStringList(listsOf(page, c));
      if (lists[c] != nullptr) lists[c]->Clear();
    }
    for (const uint32_t* p = kPageCodes[page]; *p != 0; ++p) {
      char text[64] = {};
      GetActionName(*p, text, 51);
      if (lists[0]) lists[0]->AddString(text, 0);
      for (uint32_t slot = 0; slot < 2; ++slot) {
        bindingText(*p, slot, text, sizeof text);
        if (lists[1 + slot]) lists[1 + slot]->AddString(text, 0);
      }
    }
  }
}

void showPage(int32_t page, bool shown) {
  if (page < 0 || page >= kControlPages) return;
  if (!shown) {
    for (int32_t c = 0; c < 3; ++c) ShowSettingsControl(listsOf(page, c), false);
    for (uint32_t id = kUp; id <= kLastPageControl + 1; ++id) ShowSettingsControl(id, false);
    return;
  }
  for (int32_t c = 0; c < 3; ++c) ShowSettingsControl(listsOf(page, c), true);
  KelvaroListBox* names = KVAsList(listsOf(page, 0));
  int32_t top = 0;
  const bool scrolls = names != nullptr && names->count > names->rowsPerPage;
  if (scrolls) {
    top = names->selection < names->lastTop() ? names->selection : names->lastTop();
    if (top < 0) top = 0;
  }
  for (uint32_t id : {kUp, kDown, kThumb}) ShowSettingsControl(id, scrolls);
  KVThumbUnlinkAll(kThumb);
  for (int32_t c = 0; c < 3; ++c) {
    KVListSetTop(listsOf(page, c), top);
    KVThumbLink(kThumb, listsOf(page, c));
  }
  KVThumbSync(kThumb);
  for (uint32_t id = kFirstPageControl; id <= kLastPageControl; ++id) ShowSettingsControl(id, true);
}

void scroll(bool up) {
  for (int32_t c = 0; c < 3; ++c)
    up ? KVListScrollUp(listsOf(gState.pages.shown, c))
       : KVListScrollDown(listsOf(gState.pages.shown, c));
  KVThumbSync(kThumb);
}

// A row of one column chosen: the name list follows it, and the other
// binding column's choice goes.
void rowChosen(int32_t column) {
  const KelvaroListBox* chosen = KVAsList(listsOf(gState.pages.shown, column));
  if (chosen == nullptr) return;
  const int32_t row = chosen->selection;
  for (int32_t c = 0; c < 3; ++c) {
    if (c == column) continue;
    KelvaroListBox* other = KVAsList(listsOf(gState.pages.shown, c));
    if (other == nullptr) continue;
    other->SetSelection(column == 0 || c == 0 ? row : kKVNoSelection);
    other->redraw = 1;
  }
}

void toggleMenu() {
  gState.menu.Toggle();
  for (uint32_t id : {kFirstPageControl, kFirstPageControl + 1}) {
    if (gState.menu.wanted)
      TBHotspot::SetFlags(kTBHotDisabled, id, 0);
    else
      TBHotspot::ClearFlags(kTBHotDisabled, id, 0);
  }
}

uint32_t menuProcess(TBHotspot* button, uint32_t events) {
  return DropMenuProcess(&gState.menu, button, events);
}

uint32_t pageArtProcess(TBHotspot* art, uint32_t) { return gState.pages.AnimateFrame(art); }

uint32_t switchProcess(TBHotspot*, uint32_t events) {
  ControlsPageStep();
  return events & ~kTBResLogic;
}

}  // namespace

const uint32_t* ControlPageCodes(int32_t page) {
  return page >= 0 && page < kControlPages ? kPageCodes[page] : nullptr;
}

bool FormatBinding(char* text, size_t size, uint32_t device, uint32_t modifier, uint32_t key) {
  char name[64] = {}, word[32] = {};
  switch (device) {
    case kKeyboardDevice:
      if (key >= kFirstCharacterKey && key <= kLastCharacterKey) {
        std::snprintf(name, sizeof name, "%c", char(key));
      } else if (GetKeyName(key, name, sizeof name) == 0 || name[0] == '\0') {
        return false;
      }
      break;
    case kMouseDevice:
    case kHatDevice: {
      char keyName[32] = {};
      if (GetKeyName(key, keyName, sizeof keyName) == 0 || keyName[0] == '\0') return false;
      // "LMouse", "Hat Up".
      const bool mouse = device == kMouseDevice;
      GetShellString(mouse ? kMouseTextId : kHatTextId, word, sizeof word);
      if (mouse) {
        std::snprintf(name, sizeof name, "%s%s", keyName, word);
      } else {
        std::snprintf(name, sizeof name, "%s %s", word, keyName);
      }
      break;
    }
    default: {
      if (key <= kFirstJoystickButton) return false;
      uint32_t button = key - kFirstJoystickButton;
      if (button > kJoystickReleaseOffset) button -= kJoystickReleaseOffset;
      GetShellString(kJoyTextId, word, sizeof word);
      std::snprintf(name, sizeof name, "%s%u", word, unsigned(button));
      break;
    }
  }
  if (modifier == 0) {
    std::snprintf(text, size, "%s", name);
    return true;
  }
  char modifierName[32] = {};
  if (GetModifierName(int32_t(modifier), modifierName, sizeof modifierName) == 0) return false;
  std::snprintf(text, size, "%s-%s", modifierName, name);
  return true;
}

const PlayerInputMap& ControlsInputMap() {
  if (!gMap) gMap = std::make_unique<PlayerInputMap>();
  return *gMap;
}

int32_t ControlsPage() { return gState.pages.shown; }
bool ControlsPageChanging() { return !gState.pages.ControlsShown(gState.pages.current); }

void ControlsPageStep() { gState.pages.Step(); }

int32_t ControlsSetup(ProgInterface*, const char*) {
  const int32_t wanted = gState.pages.current;
  gState = State{};
  gState.pages.current = wanted;
  gState.menu.Init(kMenu);
  if (TBHotspot* panel = TBHotspot::Find(kMenuPanel, 0)) panel->processFunction = menuProcess;
  for (int32_t i = 0; i < DropMenu::kItems; ++i) gState.menu.itemShown[i] = 0;
  for (int32_t i : kMenuItemsShown) gState.menu.itemShown[i] = 1;
  for (int32_t page = 0; page < kControlPages; ++page) {
    KVToggleSet(kFirstTab + uint32_t(page), 0);
    showPage(page, false);
  }
  ControlsInputMap();
  if (!gMap->Load(kInputMapFile)) gMap->ResetDefaultMappings();
  fillLists();
  TBHotspot::SetFlags(kTBHotAlways, kPageArt, 0);
  if (TBHotspot* art = TBHotspot::Find(kPageArt, 0)) art->processFunction = pageArtProcess;
  gState.pages.ShowCurrent(kTabs);
  if (TBHotspot* switcher = TBHotspot::Find(kSwitcher, 0)) {
    switcher->flags |= kTBHotAlways;
    switcher->processFunction = switchProcess;
  }
  return 0;
}

uint32_t ControlsHandler(uint32_t id, uint32_t events) {
  if (id >= kFirstTab && id < kFirstTab + uint32_t(kControlPages)) {
    const int32_t page = int32_t(id - kFirstTab);
    if (page != gState.pages.current) KVToggleSet(kFirstTab + uint32_t(gState.pages.current), 0);
    KVToggleSet(id, 1);
    gState.pages.current = page;
    return events;
  }
  for (int32_t c = 0; c < 3; ++c)
    if (id >= listsOf(0, c) && id < listsOf(0, c) + uint32_t(kControlPages)) {
      rowChosen(c);
      return events;
    }
  switch (id) {
    case kBackA:
    case kBackB: SwitchScreen(PreviousScreenNumber()); break;
    case kUp: scroll(true); break;
    case kDown: scroll(false); break;
    case kMenu:
    case kMenuPanel:
    case kMenuCloseA:
    case kMenuCloseB: toggleMenu(); break;
    case kMenuGraphics: SwitchScreen(screen::kGraphics); break;
    case kMenuMainMenu: LeaveSettingsForMainMenu(); break;
    case kMenuQuit: QuitFromSettings(); break;
    default: break;
  }
  return events;
}

void InstallControlsScreen() {
  SetScreenEntry(screen::kControls, {kControlsFile, ControlsHandler, ControlsSetup});
}

}  // namespace shell
