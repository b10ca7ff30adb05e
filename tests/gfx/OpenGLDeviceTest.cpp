// The OpenGL renderer's binding and device: the entry points all or none,
// the modes it offers, and the device as the display layer lists and makes it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXDeviceManager.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXSurface.h"
#include "gfx/gl/EntryPoints.h"
#include "gfx/gl/OGLDevice.h"
#include "gfx/gl/Surface.h"
#include "platform/Video.h"
#include "platform/Window.h"

namespace {

const char* missingName = nullptr;

void* answerAllBut(const char* name) {
  static int anything;
  return missingName != nullptr && std::strcmp(name, missingName) == 0 ? nullptr : &anything;
}

TEST(OpenGLBinding, OneMissingFunctionLeavesTheWholeTableEmpty) {
  for (const char* name : {"glAlphaFunc", "glTexSubImage2D", "glViewport"}) {
    SCOPED_TRACE(name);
    missingName = nullptr;
    ASSERT_TRUE(ogl::bindEntryPoints(answerAllBut));
    EXPECT_NE(ogl::gl().Viewport, nullptr);
    missingName = name;
    EXPECT_FALSE(ogl::bindEntryPoints(answerAllBut));
    EXPECT_EQ(ogl::gl().AlphaFunc, nullptr);
    EXPECT_EQ(ogl::gl().Begin, nullptr);
    EXPECT_EQ(ogl::gl().Viewport, nullptr);
  }
  EXPECT_FALSE(ogl::bindEntryPoints(nullptr));
  ogl::clearEntryPoints();
}

TEST(OpenGLModes, TheFourByThreeSizesFrom640To1600AreOfferedOnce) {
  const plat::ScreenSize desktop[] = {{800, 600},   {1920, 1080}, {800, 600},  {1600, 1200},
                                      {1280, 1024}, {512, 384},   {640, 480},  {800, 600},
                                      {2048, 1536}, {1024, 768},  {1280, 960}, {1600, 900}};
  Vector<GFXModeRecord> list(5);
  ogl::listModes(desktop, int32_t(std::size(desktop)), &list);
  const Point2I expected[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 960}, {1600, 1200}};
  ASSERT_EQ(list.count(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(list.data()[i].width, expected[i].x);
    EXPECT_EQ(list.data()[i].height, expected[i].y);
    EXPECT_EQ(list.data()[i].flag, 0);
  }
  ogl::listModes(desktop, 0, &list);
  EXPECT_EQ(list.count(), 0u);
}

class OpenGLDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::startVideo()) << plat::videoError();
    plat::registerWindowClass({"OpenGLDeviceTest", plat::defaultWindowProc, plat::cs::OwnDC});
    window = plat::createWindow("OpenGLDeviceTest", "gl", plat::ws::Visible, 0, 0, 640, 480);
    ASSERT_TRUE(window);
    manager = GFXDeviceManager::acquire(window);
  }
  void TearDown() override {
    GFXDeviceManager::release();
    plat::destroyWindow(window);
    plat::unregisterWindowClass("OpenGLDeviceTest");
    plat::stopVideo();
  }
  const GFXDeviceDesc* openGLDescriptor() {
    int32_t count = 0;
    GFXDeviceDesc* list = nullptr;
    manager->enumerateDevices(&count, &list);
    for (int32_t i = 0; i < count; ++i)
      if (list[i].type == 5) return &list[i];
    return nullptr;
  }
  plat::WindowHandle window;
  GFXDeviceManager* manager = nullptr;
};

TEST_F(OpenGLDeviceTest, MesaIsBoundAndListedWithItsRendererName) {
  ASSERT_TRUE(ogl::openGLAvailable());
  const GFXDeviceDesc* d = openGLDescriptor();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->name, "OpenGL");
  EXPECT_EQ(d->capabilities, GFXDeviceDesc::kFullScreenModes);
  EXPECT_EQ(d->subType, 0u);
  ASSERT_NE(d->driverText, nullptr);
  const std::string text = d->driverText;
  EXPECT_NE(text.find(" @"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 5), " Bits") << text;
  for (int32_t i = 0; i < d->modeCount; ++i)
    EXPECT_TRUE(ogl::isOfferedSize(d->modes[i].width, d->modes[i].height));
  EXPECT_NE(ogl::gl().GetString, nullptr);
}

TEST_F(OpenGLDeviceTest, TheLastReleaseUnbindsAndTheNextAcquireBindsAgain) {
  GFXDeviceManager::release();
  EXPECT_FALSE(ogl::openGLAvailable());
  EXPECT_EQ(ogl::gl().Begin, nullptr);
  manager = GFXDeviceManager::acquire(window);
  EXPECT_TRUE(ogl::openGLAvailable());
  EXPECT_NE(ogl::gl().Begin, nullptr);
  EXPECT_NE(openGLDescriptor(), nullptr);
}

TEST_F(OpenGLDeviceTest, OneDeviceAtATimeAlwaysFullScreen) {
  std::unique_ptr<GFXDevice> device(ogl::Device::create(window, window));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->getDeviceType(), 5u);
  EXPECT_EQ(ogl::Device::create(window, window), nullptr);
  EXPECT_FALSE(device->setFullScreen(0));
  EXPECT_TRUE(device->isFullScreen());
  EXPECT_TRUE(device->setFullScreen(1));
  EXPECT_FALSE(device->isCurrentModeFlagged());

  // A closed device only takes the size for its next open.
  const Point2I size(800, 600);
  EXPECT_FALSE(device->setResolution(&size));
  EXPECT_EQ(device->getSize().x, 800);
  EXPECT_FALSE(device->isOpen());

  device.reset();
  device.reset(ogl::Device::create(window, window));
  EXPECT_NE(device, nullptr);
}

TEST_F(OpenGLDeviceTest, TheManagerMakesTheDeviceOnlyOnceItsSurfaceDraws) {
  std::unique_ptr<GFXDevice> device(manager->createDevice(5, 0, window, window));
  EXPECT_EQ(device != nullptr, ogl::kSurfacesDraw);
}

TEST_F(OpenGLDeviceTest, ItsSurfaceHasTheSizeAskedForAndKeepsThePaletteAcrossSizes) {
  std::unique_ptr<GFXDevice> device(manager->createDevice(5, 0, window, window));
  ASSERT_NE(device, nullptr);
  GFXPalette palette;
  for (int i = 0; i < 256; ++i)
    palette.records[0].colours[i] = {uint8_t(i), 50, uint8_t(255 - i), 0};
  const Point2I small(640, 480);
  device->setResolution(&small);
  ASSERT_TRUE(device->open(&palette, 0));
  GFXSurface* surface = device->getSurface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->getKind(), 1u);
  EXPECT_EQ(surface->getWidth(), 640);
  EXPECT_EQ(surface->getPalette(), &palette);
  device->lock(0);
  surface->clear(200);
  device->unlock();
  std::unique_ptr<GFXBitmap> shot(GFXBitmap::create(640, 480, 24));
  surface->copyToRGB24(shot.get());
  EXPECT_EQ(shot->row(100)[0], 55);  // blue, green, red of colour 200
  EXPECT_EQ(shot->row(100)[1], 50);
  EXPECT_EQ(shot->row(100)[2], 200);
  device->flip(nullptr);

  const Point2I larger(800, 600), unlisted(1000, 700);
  ASSERT_TRUE(device->setResolution(&larger));
  ASSERT_NE(device->getSurface(), nullptr);
  EXPECT_EQ(device->getSurface()->getHeight(), 600);
  EXPECT_EQ(device->getSurface()->getPalette(), &palette);
  EXPECT_FALSE(device->setResolution(&unlisted));
  EXPECT_EQ(device->getSurface(), nullptr);
  device->close();
  EXPECT_FALSE(device->isOpen());
}

TEST_F(OpenGLDeviceTest, TheDeviceCopiesTheListedModes) {
  const GFXDeviceDesc* d = openGLDescriptor();
  ASSERT_NE(d, nullptr);
  std::unique_ptr<GFXDevice> device(ogl::Device::create(window, window));
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(int32_t(device->getModes().count()), d->modeCount);
  for (int32_t i = 0; i < d->modeCount; ++i) {
    EXPECT_EQ(device->getModes().data()[i].width, d->modes[i].width);
    EXPECT_EQ(device->getModes().data()[i].height, d->modes[i].height);
  }
}

}  // namespace
