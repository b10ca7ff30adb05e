#pragma once
// A recording graphics device manager and main window for the display tests.

#include "services/display/DisplayDevice.h"
#include "services/display/DisplayTextFont.h"
#include "services/display/DisplayWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace displaytest {

using Log = std::vector<std::string>;

class FakeSurface : public DisplaySurface {
 public:
  FakeSurface(Log& log, std::string name, int32_t w, int32_t h)
      : log_(log), name_(std::move(name)), w_(w), h_(h) {}
  int32_t width() const override { return w_; }
  int32_t height() const override { return h_; }
  void lock() override { ++locks; }
  void unlock() override { --locks; }
  void setClipRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override {
    log_.push_back(name_ + " clip " + std::to_string(x0) + "," + std::to_string(y0) + "-" +
                   std::to_string(x1) + "," + std::to_string(y1));
  }
  const MenuPalette* palette() const override { return palette_; }
  void setPalette(const MenuPalette* palette) override {
    palette_ = palette;
    log_.push_back(name_ + " palette");
  }
  void setFlag(uint32_t bits) override { flags |= bits; }
  void clearFlag(uint32_t bits) override { flags &= ~bits; }
  void fill(uint8_t) override {}
  void fillRect(const RectI& r, uint8_t colour) override {
    log_.push_back(name_ + " fill " + std::to_string(r.x0) + "," + std::to_string(r.y0) + "-" +
                   std::to_string(r.x1) + "," + std::to_string(r.y1) + " " +
                   std::to_string(colour));
  }
  void drawBitmap(GFXBitmap*, Point2I at) override {
    log_.push_back(name_ + " bitmap at " + std::to_string(at.x) + "," + std::to_string(at.y));
  }
  void drawBitmapStretch(GFXBitmap*, Point2I at, Point2I extent) override {
    log_.push_back(name_ + " stretch at " + std::to_string(at.x) + "," + std::to_string(at.y) +
                   " " + std::to_string(extent.x) + "x" + std::to_string(extent.y));
  }
  void drawTextLine(int32_t, int32_t, const DisplayTextFont&, const char*, size_t) override {}
  bool copyToRGB24(std::vector<uint8_t>& out) override {
    out = pixels;
    return !pixels.empty();
  }

  int locks = 0;
  uint32_t flags = 0;
  std::vector<uint8_t> pixels;

 private:
  Log& log_;
  std::string name_;
  int32_t w_, h_;
  const MenuPalette* palette_ = nullptr;
};

class FakeDevice : public DisplayDevice {
 public:
  FakeDevice(Log& log, std::string name, bool givesSurface, bool only640)
      : log_(log), name_(std::move(name)), givesSurface_(givesSurface), only640_(only640) {}
  bool setResolution(int32_t width, int32_t height) override {
    w_ = width;
    h_ = height;
    log_.push_back(name_ + " size " + std::to_string(width) + "x" + std::to_string(height));
    return true;
  }
  bool open(const MenuPalette* palette) override {
    log_.push_back(name_ + " open" + (palette ? " with palette" : ""));
    if (!givesSurface_ || (only640_ && (w_ != 640 || h_ != 480))) return false;
    surface_ = std::make_unique<FakeSurface>(log_, name_ + " surface", w_, h_);
    return true;
  }
  void close() override {
    if (surface_) log_.push_back(name_ + " close");
    surface_.reset();
  }
  void setFullScreen(bool on) override {
    log_.push_back(name_ + (on ? " full screen" : " windowed"));
  }
  DisplaySurface* surface() override { return surface_.get(); }
  void flip() override { log_.push_back(name_ + " flip"); }
  void setPictureShift(int32_t x, int32_t y) override {
    log_.push_back(name_ + " shift " + std::to_string(x) + "," + std::to_string(y));
  }
  FakeSurface* fakeSurface() { return surface_.get(); }
  const std::string& name() const { return name_; }

 private:
  Log& log_;
  std::string name_;
  bool givesSurface_;
  bool only640_;
  int32_t w_ = 640, h_ = 480;
  std::unique_ptr<FakeSurface> surface_;
};

// Which renderers exist and how their devices behave.
struct FakeSetup {
  bool software = true;
  bool glide = false;
  bool openGL = false;
  bool softwareSurface = true;  // false: the software devices never give a surface
  bool only640 = false;         // the devices give a surface only at 640 x 480
};

class FakeManager : public DisplayDeviceManager {
 public:
  FakeManager(Log& log, const FakeSetup& setup) : log_(log), setup_(setup) {
    int32_t n = 0;
    if (setup.software)
      records_.push_back({n++, 0, "Software", {{640, 480}, {800, 600}, {1024, 768}}});
    if (setup.glide) records_.push_back({n++, 0, "Glide", {{640, 480}}});
    if (setup.openGL) records_.push_back({n++, 0, "OpenGL", {{640, 480}, {1280, 1024}}});
  }
  const std::vector<DisplayDeviceRecord>& records() const override { return records_; }
  DisplayDevice* createDevice(const DisplayDeviceRecord& record, plat::WindowHandle,
                              plat::WindowHandle) override {
    std::string name = record.name;
    if (name == "Software") name = created_++ == 0 ? "soft-window" : "soft-full";
    const bool software = record.name == "Software";
    devices_.push_back(std::make_unique<FakeDevice>(log_, name, !software || setup_.softwareSurface,
                                                    setup_.only640));
    return devices_.back().get();
  }
  void destroyDevice(DisplayDevice* device) override {
    log_.push_back("destroy " + static_cast<FakeDevice*>(device)->name());
  }

  std::vector<DisplayDeviceRecord> records_;

 private:
  Log& log_;
  FakeSetup setup_;
  int created_ = 0;
  std::vector<std::unique_ptr<FakeDevice>> devices_;
};

class FakeWindow : public DisplayWindow {
 public:
  explicit FakeWindow(Log& log) : log_(log) {}
  int32_t screenWidth() override { return screenW; }
  int32_t screenHeight() override { return screenH; }
  bool isMinimized() override { return minimized; }
  void setPopupStyle(bool on) override {
    popup = on;
    log_.push_back(on ? "window popup" : "window caption");
  }
  void show(plat::ShowCommand command) override {
    static const char* names[] = {"hide",     "show",          "normal",   "no-activate",
                                  "minimize", "min-no-active", "maximize", "restore"};
    log_.push_back(std::string("window ") + names[static_cast<int>(command)]);
    if (command == plat::ShowCommand::Minimize) minimized = true;
    if (command == plat::ShowCommand::Restore || command == plat::ShowCommand::ShowNormal)
      minimized = false;
    maximized = command == plat::ShowCommand::Maximize;
  }
  void place(int32_t x, int32_t y, int32_t w, int32_t h) override {
    rect = {x, y, w, h};
    log_.push_back("window at " + std::to_string(x) + "," + std::to_string(y) + " " +
                   std::to_string(w) + "x" + std::to_string(h));
  }
  plat::WindowRect clientRect() override {
    if (maximized) return {0, 0, screenW, screenH - 40};
    return {0, 0, rect.width, rect.height};
  }
  void fillBlack() override {}
  void update() override { log_.push_back("window update"); }
  plat::Cursor* loadCursor(int kind) override {
    return reinterpret_cast<plat::Cursor*>(&cursorSlots[kind]);
  }
  void freeCursor(plat::Cursor* c) override {
    for (int i = 0; i < 5; ++i) {
      if (c == reinterpret_cast<const plat::Cursor*>(&cursorSlots[i]))
        log_.push_back("free cursor " + std::to_string(i));
    }
  }
  plat::Cursor* cursor() override { return current; }
  void setCursor(plat::Cursor* c) override {
    current = c;
    ++cursorChanges;
  }
  plat::WindowHandle handle() override { return plat::WindowHandle{7}; }
  int cursorKindShown() const {
    for (int i = 0; i < 5; ++i) {
      if (current == reinterpret_cast<const plat::Cursor*>(&cursorSlots[i])) return i;
    }
    return -1;
  }

  int32_t screenW = 1280, screenH = 1024;
  bool minimized = false, maximized = false, popup = false;
  plat::WindowRect rect;
  plat::Cursor* current = nullptr;
  int cursorChanges = 0;
  char cursorSlots[5] = {};

 private:
  Log& log_;
};

}  // namespace displaytest
