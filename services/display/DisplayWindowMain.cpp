#include "platform/Cursor.h"
#include "platform/Video.h"
#include "services/display/DisplayWindow.h"
#include "services/frame/MainWindow.h"

namespace {

class MainDisplayWindow : public DisplayWindow {
 public:
  int32_t screenWidth() override {
    const plat::ScreenSize size = plat::screenSize();
    return size.width > 0 ? size.width : 640;
  }
  int32_t screenHeight() override {
    const plat::ScreenSize size = plat::screenSize();
    return size.height > 0 ? size.height : 480;
  }
  bool isMinimized() override { return plat::isMinimized(mainWindow()); }
  void setPopupStyle(bool popup) override {
    using namespace plat::ws;
    uint32_t style = plat::windowStyle(mainWindow());
    if (popup) {
      style = (style & ~(Caption | SysMenu | ThickFrame | MaximizeBox)) | Popup;
    } else {
      style =
          (style & ~(Popup | Caption | SysMenu | MinimizeBox)) | Caption | SysMenu | MinimizeBox;
    }
    plat::setWindowStyle(mainWindow(), style);
  }
  void show(plat::ShowCommand command) override { plat::showWindow(mainWindow(), command); }
  void place(int32_t x, int32_t y, int32_t clientWidth, int32_t clientHeight) override {
    plat::moveWindow(mainWindow(), x, y, clientWidth, clientHeight);
  }
  plat::WindowRect clientRect() override { return plat::clientRect(mainWindow()); }
  // The picture is presented over the whole client area, so painting it
  // again stands in for the black brush.
  void fillBlack() override { plat::invalidateWindow(mainWindow()); }
  void update() override { plat::updateWindow(mainWindow()); }
  plat::Cursor* loadCursor(int kind) override {
    switch (kind) {
      case 0: return plat::systemCursor(plat::SystemCursor::SizeAll);  // moving a dialog
      case 1: return plat::systemCursor(plat::SystemCursor::Arrow);    // over a movable dialog
      case 3: return plat::systemCursor(plat::SystemCursor::Hand);     // over an enabled control
      case 4: return plat::systemCursor(plat::SystemCursor::Wait);
      default: return plat::systemCursor(plat::SystemCursor::Arrow);
    }
  }
  void freeCursor(plat::Cursor* cursor) override { plat::destroyCursor(cursor); }
  plat::Cursor* cursor() override { return plat::currentCursor(); }
  void setCursor(plat::Cursor* cursor) override { plat::setCursor(cursor); }
  plat::WindowHandle handle() override { return mainWindow(); }
};

}  // namespace

DisplayWindow& mainDisplayWindow() {
  static MainDisplayWindow window;
  return window;
}
