// The in-flight menus: which page opens, what its buttons and keys do, the
// flight's keys while a page is open, and the message box that ends the
// flight.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Core/code/ResourceStream.h"
#include "platform/KeyCodes.h"
#include "platform/KeyState.h"
#include "services/input/EventHandlers.h"
#include "services/texts/Texts.h"
#include "simview/gui/GUIControl.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIFactory.h"
#include "simview/gui/GUIManager.h"
#include "simview/menus/SimMenus.h"
#include "tests/support/TempFolder.h"
#include "world/maths/SimGlobals.h"

namespace {

using namespace simmenus;

struct Calls {
  int endFlight = 0, becomeObserver = 0, escape = 0, cancelChat = 0;
  bool networkPilot = false, observing = false, chatActive = false;
};
Calls calls;

int escapeHandler(const InputEvent&) {
  ++calls.escape;
  return 7;
}

// The flight's answers, counted.
struct CountingLinks : FlightLinks {
  void endFlight() override { ++calls.endFlight; }
  void becomeObserver() override { ++calls.becomeObserver; }
  bool activeNetworkPilot() override { return calls.networkPilot; }
  bool observing() override { return calls.observing; }
  bool chatEntryActive() override { return calls.chatActive; }
  void cancelChatEntry() override {
    ++calls.cancelChat;
    calls.chatActive = false;
  }
  InputEventFunction escapeHandler() override { return ::escapeHandler; }
};
CountingLinks countingLinks;

class SimMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    calls = Calls{};
    inGame = std::make_unique<testsupport::ScopedCurrentFolder>(testsupport::gameFolder());
    ResourceStream::resetLookup();
    registerExtendedGUITypes();
    setFlightLinks(&countingLinks);
    evEnableDispatch();
    evRegisterHandler(kEscapeAction, escapeHandler, 1);
    initSimMenus();
  }
  void TearDown() override {
    shutdownSimMenus();
    evUnregisterHandler(kEscapeAction);
    evDisableDispatch();
    setFlightLinks(nullptr);
    clearPendingSimMessage();
    resetGUIFactories();
    ResourceStream::resetLookup();
    inGame.reset();
  }
  static void key(uint32_t code) {
    ASSERT_NE(GUIManager::current(), nullptr);
    GUIManager::current()->sendMessage(GUITarget(), guimsg::kKey, 0, GUIParam(code));
  }
  static uint32_t focused() {
    GUIControl* c = simMenuDialog() ? simMenuDialog()->focusedControl() : nullptr;
    return c ? c->id : 0;
  }
  static void click(uint32_t id) {
    GUIControl* c = simMenuDialog() ? simMenuDialog()->findControl(id) : nullptr;
    ASSERT_NE(c, nullptr) << id;
    c->callback(c, guimsg::kClicked, GUIParam(id), 0);
  }
  static bool escapeBound() { return evSendEvent(kEscapeAction) == 7; }

  std::unique_ptr<testsupport::ScopedCurrentFolder> inGame;
};

TEST_F(SimMenus, TheFlightMenuIsThePilotsOwnForm) {
  struct Row {
    bool networkPilot, observing;
    uint32_t page;
  };
  const Row rows[] = {{false, false, kFlightPage},
                      {true, false, kNetworkPilotPage},
                      {true, true, kNetworkPilotPage},
                      {false, true, kObserverPage}};
  for (const Row& row : rows) {
    calls.networkPilot = row.networkPilot;
    calls.observing = row.observing;
    openInFlightMenu();
    EXPECT_EQ(openSimMenuPage(), row.page);
    ASSERT_NE(simMenuDialog(), nullptr);
    EXPECT_EQ(simMenuDialog()->id, 3000u);
    closeMenuPage();
    EXPECT_EQ(openSimMenuPage(), 0u);
  }
}

TEST_F(SimMenus, APageOpensOnlyAloneAndNotOverTheChatLine) {
  openMenuPage(12);  // no such page
  EXPECT_EQ(openSimMenuPage(), 0u);
  calls.chatActive = true;
  openMenuPage(kFlightPage);
  EXPECT_EQ(openSimMenuPage(), 0u);
  calls.chatActive = false;
  openMenuPage(kFlightPage);
  GUIDialog* first = simMenuDialog();
  openMenuPage(kObserverPage);
  EXPECT_EQ(openSimMenuPage(), uint32_t(kFlightPage));
  EXPECT_EQ(simMenuDialog(), first);
}

TEST_F(SimMenus, EachButtonDoesItsPagesWorkAndClosesItOnTheNextFrame) {
  struct Row {
    uint32_t page, button;
    int endFlight, becomeObserver;
    uint32_t after;  // the page open after the frame
  };
  const Row rows[] = {
      {kFlightPage, 1, 0, 0, kBecomeObserverPage},
      {kFlightPage, 2, 1, 0, 0},
      {kFlightPage, 3, 0, 0, 0},
      {kNetworkPilotPage, 2, 0, 0, kBecomeObserverPage},
      {kNetworkPilotPage, 3, 1, 0, 0},
      {kNetworkPilotPage, 4, 0, 0, 0},
      {kObserverPage, 1, 1, 0, 0},
      {kObserverPage, 2, 0, 0, 0},
      {kBecomeObserverPage, 1, 0, 1, 0},
      {kBecomeObserverPage, 2, 0, 0, 0},
  };
  for (const Row& row : rows) {
    calls.endFlight = calls.becomeObserver = 0;
    openMenuPage(row.page);
    ASSERT_EQ(openSimMenuPage(), row.page);
    click(row.button);
    EXPECT_EQ(openSimMenuPage(), row.page) << "closes on the next frame";
    updateSimMenus();
    EXPECT_EQ(calls.endFlight, row.endFlight) << row.page << " " << row.button;
    EXPECT_EQ(calls.becomeObserver, row.becomeObserver) << row.page << " " << row.button;
    EXPECT_EQ(openSimMenuPage(), row.after) << row.page << " " << row.button;
    closeMenuPage();
  }
}

TEST_F(SimMenus, TabAndTheArrowsMoveTheFocusRoundTheButtonsAndEnterPressesIt) {
  openMenuPage(kNetworkPilotPage);
  EXPECT_EQ(focused(), 1u);
  const std::vector<uint32_t> forward = {2, 3, 4, 1, 2};
  for (uint32_t expected : forward) {
    key(plat::vk::Tab);
    EXPECT_EQ(focused(), expected);
  }
  key(plat::vk::Up);
  EXPECT_EQ(focused(), 1u);
  key(plat::vk::Up);  // wraps to the last
  EXPECT_EQ(focused(), 4u);
  key(plat::vk::Down);
  EXPECT_EQ(focused(), 1u);
  uint8_t keys[256] = {};
  keys[plat::vk::Shift] = 0x80;
  plat::setKeyboardState(keys);
  key(plat::vk::Tab);
  EXPECT_EQ(focused(), 4u);
  keys[plat::vk::Shift] = 0;
  plat::setKeyboardState(keys);
  key(plat::vk::Up);
  key(plat::vk::Return);  // button 3: the flight ends
  updateSimMenus();
  EXPECT_EQ(calls.endFlight, 1);
  EXPECT_EQ(openSimMenuPage(), 0u);
}

TEST_F(SimMenus, EscapeClosesEveryPageButTheMessageBox) {
  for (uint32_t page : {kFlightPage, kNetworkPilotPage, kObserverPage, kBecomeObserverPage}) {
    openMenuPage(page);
    key(plat::vk::Escape);
    updateSimMenus();
    EXPECT_EQ(openSimMenuPage(), 0u) << page;
    EXPECT_EQ(calls.endFlight, 0) << page;
  }
  sendSimMessageBox(98, 0);
  updateSimMenus();
  ASSERT_EQ(openSimMenuPage(), uint32_t(kMessageBoxPage));
  key(plat::vk::Escape);
  key(plat::vk::Tab);
  updateSimMenus();
  EXPECT_EQ(openSimMenuPage(), uint32_t(kMessageBoxPage));
  EXPECT_EQ(focused(), 2u);
  key(plat::vk::Return);
  updateSimMenus();
  EXPECT_EQ(openSimMenuPage(), 0u);
  EXPECT_EQ(calls.endFlight, 1);
  EXPECT_FALSE(getPendingSimMessage(nullptr, nullptr));
}

TEST_F(SimMenus, TheFlightsEscapeIsUnboundWhileAPageIsOpen) {
  EXPECT_TRUE(escapeBound());
  openMenuPage(kFlightPage);
  EXPECT_FALSE(escapeBound());
  closeMenuPage();
  EXPECT_TRUE(escapeBound());
  // A page the end of the flight closes leaves the keys as the room left them.
  openMenuPage(kFlightPage);
  shutdownSimMenus();
  EXPECT_FALSE(escapeBound());
  initSimMenus();
}

TEST_F(SimMenus, AMessageBoxWaitsForTheOpenPageAndCancelsTheChatLine) {
  openMenuPage(kFlightPage);
  sendSimMessageBox(98, 93);
  updateSimMenus();
  EXPECT_EQ(openSimMenuPage(), uint32_t(kFlightPage));
  key(plat::vk::Escape);
  updateSimMenus();  // the page closes; the box is still pending
  EXPECT_EQ(openSimMenuPage(), 0u);
  EXPECT_TRUE(getPendingSimMessage(nullptr, nullptr));
  calls.chatActive = true;
  updateSimMenus();
  EXPECT_EQ(calls.cancelChat, 1);
  EXPECT_EQ(openSimMenuPage(), uint32_t(kMessageBoxPage));
  // The box shows its text and caption.
  bool sawText = false;
  char text[256] = {};
  ASSERT_GT(loadSimString(98, text, sizeof text), 0);
  for (GUIControl* c = simMenuDialog()->controls; c; c = c->next)
    sawText = sawText || (c->getText() && std::string(c->getText()) == text);
  EXPECT_TRUE(sawText);
  EXPECT_STREQ(simMenuDialog()->focusedControl()->font ? "font" : "none", "font");
}

TEST_F(SimMenus, WithoutLinksTheFlightEndsThroughTheMissionsEnd) {
  setFlightLinks(nullptr);
  sim::setEndOfMission(0);
  openMenuPage(kFlightPage);
  click(2);
  EXPECT_EQ(sim::endOfMission(), 1u);
  sim::setEndOfMission(0);
}

}  // namespace
