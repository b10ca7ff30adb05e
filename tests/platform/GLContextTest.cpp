// OpenGL contexts on windows of the offscreen video driver (Mesa's llvmpipe):
// which windows take one, what it draws, and the presenter kept apart.

#include "platform/GLContext.h"
#include "platform/Presenter.h"
#include "platform/Video.h"
#include "platform/Window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace plat;

class GLContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startVideo()) << videoError();
    registerWindowClass({"GLOwnClass", defaultWindowProc, cs::OwnDC});
    registerWindowClass({"GLPlainClass", defaultWindowProc, 0});
    window = createWindow("GLOwnClass", "gl", ws::Visible, 0, 0, 64, 48);
    ASSERT_TRUE(window);
  }
  void TearDown() override {
    destroyWindow(window);
    unregisterWindowClass("GLOwnClass");
    unregisterWindowClass("GLPlainClass");
    stopVideo();
  }
  template <typename F>
  static F lookUp(const char* name) {
    return reinterpret_cast<F>(glProcAddress(name));
  }
  WindowHandle window;
};

TEST_F(GLContextTest, AContextClearsAndReadsBackThroughLookedUpFunctions) {
  ASSERT_TRUE(loadGLLibrary());
  GLContext* context = createGLContext(window);
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(setGLSwapInterval(0));
  auto clearColor = lookUp<decltype(&glClearColor)>("glClearColor");
  auto clear = lookUp<decltype(&glClear)>("glClear");
  auto readPixels = lookUp<decltype(&glReadPixels)>("glReadPixels");
  auto getString = lookUp<decltype(&glGetString)>("glGetString");
  ASSERT_TRUE(clearColor && clear && readPixels && getString);
  EXPECT_NE(getString(GL_RENDERER), nullptr);
  EXPECT_EQ(glDrawableSize(context).width, 64);
  EXPECT_EQ(glDrawableSize(context).height, 48);

  clearColor(1.0f, 0.0f, 0.0f, 1.0f);
  clear(GL_COLOR_BUFFER_BIT);
  uint8_t pixel[4] = {};
  readPixels(3, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 255);
  EXPECT_EQ(pixel[1], 0);
  EXPECT_EQ(pixel[2], 0);
  swapGLBuffers(context);

  // Released and made current again, the context still draws.
  EXPECT_TRUE(makeGLContextCurrent(nullptr));
  EXPECT_TRUE(makeGLContextCurrent(context));
  clearColor(0.0f, 0.0f, 1.0f, 1.0f);
  clear(GL_COLOR_BUFFER_BIT);
  readPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[2], 255);
  deleteGLContext(context);
  unloadGLLibrary();
}

TEST_F(GLContextTest, AWindowHoldsAPresenterOrOneContextNeverBoth) {
  GLContext* context = createGLContext(window);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(createGLContext(window), nullptr);
  EXPECT_EQ(Presenter::create(window, 64, 48, false), nullptr);
  deleteGLContext(context);

  std::unique_ptr<Presenter> presenter(Presenter::create(window, 64, 48, false));
  ASSERT_NE(presenter, nullptr);
  EXPECT_EQ(createGLContext(window), nullptr);
  presenter.reset();
  context = createGLContext(window);
  EXPECT_NE(context, nullptr);
  deleteGLContext(context);
}

TEST_F(GLContextTest, WindowsWithoutTheirOwnDeviceContextOrParentTakeNone) {
  WindowHandle plain = createWindow("GLPlainClass", "plain", ws::Visible, 0, 0, 32, 32);
  WindowHandle child =
      createWindow("GLOwnClass", "child", ws::Child | ws::Visible, 0, 0, 8, 8, window);
  ASSERT_TRUE(plain && child);
  EXPECT_EQ(createGLContext(plain), nullptr);
  EXPECT_EQ(createGLContext(child), nullptr);
  EXPECT_EQ(createGLContext(kNoWindow), nullptr);
  // The plain window still takes a presenter.
  std::unique_ptr<Presenter> presenter(Presenter::create(plain, 32, 32, false));
  EXPECT_NE(presenter, nullptr);
  presenter.reset();
  destroyWindow(plain);
}

TEST_F(GLContextTest, AContextWhoseWindowIsGoneIsNotMadeCurrentAndDeletesSafely) {
  WindowHandle other = createWindow("GLOwnClass", "other", ws::Visible, 0, 0, 16, 16);
  GLContext* context = createGLContext(other);
  ASSERT_NE(context, nullptr);
  makeGLContextCurrent(nullptr);
  destroyWindow(other);
  EXPECT_FALSE(makeGLContextCurrent(context));
  EXPECT_EQ(glDrawableSize(context).width, 0);
  swapGLBuffers(context);  // nothing to show
  deleteGLContext(context);
}

}  // namespace
