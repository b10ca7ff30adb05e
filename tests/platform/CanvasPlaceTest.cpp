// A window that shows its canvas scaled (the OpenGL canvas, the Glide
// board): its mouse comes in the canvas's pixels, so that a click lands on
// what the scaled picture shows under it.

#include "platform/GLContext.h"
#include "platform/MessageQueue.h"
#include "platform/PictureShift.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"
#include "platform/WindowSyntheticInput.h"

#include <gtest/gtest.h>

namespace {

using namespace plat;

TEST(CanvasPlace, WindowPointsBecomeCanvasPixels) {
  // 1024 x 768 shown at 1280 x 960 on a 1280 x 1024 desktop.
  const CanvasPlace scaled{1024, 768, {0, 32, 1280, 960}};
  struct Case {
    int x, y, canvasX, canvasY;
  } const cases[] = {
      {0, 32, 0, 0},          {640, 512, 512, 384}, {1279, 991, 1023, 767},
      {1280, 992, 1024, 768}, {4, 36, 3, 3},        {0, 0, 0, -26},  // above the picture
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    windowToCanvas(scaled, &x, &y);
    EXPECT_EQ(x, c.canvasX) << c.x << ", " << c.y;
    EXPECT_EQ(y, c.canvasY) << c.x << ", " << c.y;
  }
  int x = 700, y = 500;
  windowToCanvas(CanvasPlace{}, &x, &y);  // no canvas
  EXPECT_EQ(x, 700);
  EXPECT_EQ(y, 500);
}

class CanvasPlaceWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startVideo()) << videoError();
    registerWindowClass({"CanvasOwnClass", defaultWindowProc, cs::OwnDC});
    window = createWindow("CanvasOwnClass", "canvas", ws::Visible, 0, 0, 80, 60);
    ASSERT_TRUE(window);
  }
  void TearDown() override {
    destroyWindow(window);
    unregisterWindowClass("CanvasOwnClass");
    stopVideo();
  }
  // The point of the next left button press for the window.
  bool pressAt(int x, int y, int* atX, int* atY) {
    validateWindow(window);
    Message m;
    for (int i = 0; i < 100 && peekMessage(m); ++i) {}
    injectMouseButton(window, 0, true, x, y);
    for (int i = 0; i < 100 && peekMessage(m); ++i) {
      if (m.message != msg::LButtonDown) continue;
      *atX = int16_t(m.lParam & 0xFFFF);
      *atY = int16_t((m.lParam >> 16) & 0xFFFF);
      return true;
    }
    return false;
  }
  WindowHandle window;
};

TEST_F(CanvasPlaceWindow, AnOpenGLCanvasTakesItsMouseInCanvasPixels) {
  GLContext* context = createGLContext(window);
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(setGLCanvas(context, 40, 30));
  swapGLBuffers(context);  // shown at twice its size
  const CanvasPlace shown = canvasPlace(window);
  EXPECT_EQ(shown.width, 40);
  EXPECT_EQ(shown.place.width, 80);
  EXPECT_EQ(shown.place.height, 60);
  int x = 0, y = 0;
  ASSERT_TRUE(pressAt(60, 30, &x, &y));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 15);
  deleteGLContext(context);
  EXPECT_EQ(canvasPlace(window).width, 0);
  ASSERT_TRUE(pressAt(60, 30, &x, &y));
  EXPECT_EQ(x, 60) << "without the canvas, the window's own pixels";
}

TEST_F(CanvasPlaceWindow, AShakenPictureTakesItsMouseWhereThePictureShowsThePoint) {
  ASSERT_TRUE(setPictureShift(window, {2, 2}));
  int x = 0, y = 0;
  ASSERT_TRUE(pressAt(42, 32, &x, &y));
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
  ASSERT_TRUE(setPictureShift(window, {0, 0}));
  ASSERT_TRUE(pressAt(42, 32, &x, &y));
  EXPECT_EQ(x, 42);
}

}  // namespace
