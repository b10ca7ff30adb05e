#include "services/frame/MainWindow.h"

#include "services/frame/FrameDisplay.h"
#include "services/frame/RoomManager.h"
#include "services/input/InputDevices.h"

#include "platform/Cursor.h"
#include "platform/MessageQueue.h"
#include "platform/Video.h"

namespace {

plat::WindowHandle window;
bool quitFlag = false;

constexpr uint32_t kClassStyle = plat::cs::DblClks | plat::cs::OwnDC | plat::cs::ByteAlignClient;
constexpr uint32_t kPopupStyle = plat::ws::Popup | plat::ws::Visible;
constexpr uint32_t kCaptionStyle =
    plat::ws::Visible | plat::ws::Caption | plat::ws::SysMenu | plat::ws::MinimizeBox;
constexpr uintptr_t kMaximizeByCaption = 0xF032;  // the caption's double click
constexpr uintptr_t kRestoreByCaption = 0xF122;

int centred(int screen, int size) {
  // A screen smaller than the window keeps its top or left edge on it.
  return screen > size ? (screen - size) / 2 : 0;
}

constexpr uint32_t kWindowedMode = FrameDisplay::kWindowedMode;

bool surfaceExists() { return frameDisplay().surfaceExists(); }
bool switchInProgress() { return frameDisplay().switchInProgress(); }
uint32_t displayMode() { return frameDisplay().displayMode(); }
void fitWindow() { frameDisplay().fitWindow(); }

intptr_t systemCommand(plat::WindowHandle w, uintptr_t command, intptr_t lParam) {
  using plat::sc::Close;
  using plat::sc::Maximize;
  using plat::sc::Restore;
  using plat::sc::ScreenSave;
  // The command is compared whole: the low four bits are not masked off.
  if (command == Close) {
    // The close box never destroys the window: the quit room tidies up.
    if (rmCurrentIndex() != kRoomQuit) rmRequestRoom(kRoomQuit);
    return 0;
  }
  if (command == Maximize || command == kMaximizeByCaption) {
    if (surfaceExists() && !switchInProgress()) {
      frameDisplay().setMaximized();
      fitWindow();
    }
  } else if (command == Restore || command == kRestoreByCaption) {
    if (surfaceExists()) {
      if (!switchInProgress()) {
        frameDisplay().clearMaximized();
        fitWindow();
        if (displayMode() != kWindowedMode) command = Maximize;
      }
      if (displayMode() == kWindowedMode) frameDisplay().reinstallPalette();
    }
  } else if (command == ScreenSave) {
    return 0;  // no screen saver while the program runs
  }
  return plat::defaultWindowProc(w, plat::msg::SysCommand, command, lParam);
}

}  // namespace

MainWindowPlacement mainWindowPlacement(int screenWidth, int screenHeight) {
  MainWindowPlacement p;
  p.style = screenHeight < 601 ? kPopupStyle : kCaptionStyle;
  // The client area is the window's size: the window system adds its frame.
  p.width = kMainClientWidth;
  p.height = kMainClientHeight;
  p.x = centred(screenWidth, p.width);
  p.y = centred(screenHeight, p.height);
  return p;
}

bool createMainWindow() {
  if (!plat::registerWindowClass({kMainWindowClass, MainWndProc, kClassStyle})) return false;
  plat::ScreenSize screen = plat::screenSize();
  MainWindowPlacement p = mainWindowPlacement(screen.width, screen.height);
  window = plat::createWindow(kMainWindowClass, "", p.style, p.x, p.y, p.width, p.height);
  if (!window) {
    plat::unregisterWindowClass(kMainWindowClass);
    return false;
  }
  plat::updateWindow(window);
  plat::setFocus(window);
  return true;
}

void destroyMainWindow() {
  if (window) plat::destroyWindow(window);
  window = plat::kNoWindow;
  plat::unregisterWindowClass(kMainWindowClass);
}

plat::WindowHandle mainWindow() { return window; }
plat::WindowHandle forceFeedbackWindow() { return window; }

bool windowQuitFlag() { return quitFlag; }
void setWindowQuitFlag(bool set) { quitFlag = set; }

intptr_t MainWndProc(plat::WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  namespace msg = plat::msg;
  if (ioHandleWindowMessage(message, wParam, lParam)) return 1;
  switch (message) {
    case msg::SetFocus:
      if (plat::currentCursor()) frameDisplay().setCursor(frameDisplay().getCursor());
      plat::setFocus(window);
      return 0;
    case msg::Destroy:
      quitFlag = true;
      plat::postQuitMessage(0);
      return 0;
    case msg::Quit: quitFlag = true; return 0;
    case msg::Paint:
      plat::validateWindow(w);
      if (displayMode() == kWindowedMode) frameDisplay().paintWindow();
      return 0;
    case msg::DisplayChange: fitWindow(); return 0;
    case msg::ActivateApp: frameDisplay().activateApp(wParam != 0); return 0;
    case msg::SysCommand: return systemCommand(w, wParam, lParam);
    case msg::PaletteChanged:
    case msg::QueryNewPalette:
      // The window shows true colour: there is no palette to realize.
      return 0;
    default: return plat::defaultWindowProc(w, message, wParam, lParam);
  }
}
