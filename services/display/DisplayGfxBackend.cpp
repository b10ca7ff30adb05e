#include "services/display/DisplayGfxBackend.h"

#include "services/display/DisplayDevice.h"
#include "services/display/DisplayWindow.h"
#include "services/display/MenuPalette.h"
#include "services/display/syDisplay.h"

#include "gfx/GFXBitmap.h"
#include "gfx/GFXDevice.h"
#include "gfx/GFXDeviceManager.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXSoftwareDevice.h"
#include "gfx/GFXSurface.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds or refills the graphics palette from the display layer's colours.
void fillPalette(std::unique_ptr<GFXPalette>& target, const MenuPalette& colours) {
  GFXPaletteEntry entries[256];
  for (int i = 0; i < 256; ++i) {
    entries[i] = {colours.colours[i][0], colours.colours[i][1], colours.colours[i][2], 0};
  }
  if (target) {
    target->setEntries(entries);
  } else {
    target.reset(GFXPalette::createFromEntries(entries));
  }
}

struct Locked {
  explicit Locked(GFXSurface* surface) : surface(surface) { surface->lock(0); }
  ~Locked() { surface->unlock(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  GFXSurface* surface;
};

class GfxDisplaySurface : public DisplaySurface {
 public:
  // The palette belongs to the device: it outlives every surface the device makes.
  GfxDisplaySurface(GFXSurface* surface, std::unique_ptr<GFXPalette>& palette, MenuPalette& colours,
                    bool& hasColours)
      : surface_(surface), palette_(palette), colours_(colours), hasColours_(hasColours) {}

  GFXSurface* wrapped() const { return surface_; }
  GFXSurface* gfxSurface() override { return surface_; }

  int32_t width() const override { return surface_->getWidth(); }
  int32_t height() const override { return surface_->getHeight(); }
  void lock() override { surface_->lock(0); }
  void unlock() override { surface_->unlock(); }
  void setClipRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override {
    const RectI rect(x0, y0, x1, y1);
    surface_->setClipRect(&rect);
  }
  const MenuPalette* palette() const override { return hasColours_ ? &colours_ : nullptr; }
  void setPalette(const MenuPalette* palette) override {
    if (palette == nullptr) return;
    if (palette != &colours_) colours_ = *palette;
    hasColours_ = true;
    fillPalette(palette_, colours_);
    if (palette_) surface_->setPaletteAll(palette_.get(), 1);
  }
  void setFlag(uint32_t bits) override { surface_->setFlag(bits); }
  void clearFlag(uint32_t bits) override { surface_->clearFlag(bits); }
  void fill(uint8_t colour) override {
    Locked locked(surface_);
    surface_->clear(colour);
  }
  void fillRect(const RectI& rect, uint8_t colour) override {
    Locked locked(surface_);
    surface_->fillRect(&rect, colour);
  }
  void drawBitmap(GFXBitmap* bitmap, Point2I position) override {
    if (bitmap == nullptr) return;
    Locked locked(surface_);
    surface_->drawBitmap(bitmap, &position, 0);
  }
  void drawBitmapStretch(GFXBitmap* bitmap, Point2I position, Point2I extent) override {
    if (bitmap == nullptr) return;
    Locked locked(surface_);
    surface_->drawBitmapStretch(bitmap, &position, &extent, 0);
  }
  void drawTextLine(int32_t x, int32_t y, const DisplayTextFont& font, const char* text,
                    size_t length) override {
    GFXFont* glyphs = font.glyphs();
    if (glyphs == nullptr || text == nullptr || length == 0) return;
    const Point2I at(x, y);
    Locked locked(surface_);
    // The text entry reads up to a zero character, of 16 bits for a font
    // of wide characters.
    if (glyphs->flags & GFXFont::WideCharacters) {
      std::vector<uint16_t> wide;
      wide.reserve(length + 1);
      for (size_t i = 0; i < length; ++i) wide.push_back(static_cast<uint8_t>(text[i]));
      wide.push_back(0);
      surface_->drawText(glyphs, &at, reinterpret_cast<const char*>(wide.data()));
    } else {
      const std::string line(text, length);
      surface_->drawText(glyphs, &at, line.c_str());
    }
  }
  bool copyToRGB24(std::vector<uint8_t>& out) override {
    if (surface_->getPalette() == nullptr) return false;
    std::unique_ptr<GFXBitmap> picture(GFXBitmap::create(width(), height(), 24));
    if (!picture || picture->pixels == nullptr) return false;
    surface_->copyToRGB24(picture.get());
    out.resize(static_cast<size_t>(width()) * static_cast<size_t>(height()) * 3);
    uint8_t* to = out.data();
    for (int32_t y = 0; y < height(); ++y) {
      const uint8_t* from = picture->row(y);
      for (int32_t x = 0; x < width(); ++x, to += 3) {
        to[0] = from[3 * x + 2];  // the bitmap holds blue, green, red
        to[1] = from[3 * x + 1];
        to[2] = from[3 * x];
      }
    }
    return true;
  }

 private:
  GFXSurface* surface_;
  std::unique_ptr<GFXPalette>& palette_;
  MenuPalette& colours_;
  bool& hasColours_;
};

class GfxDisplayDevice : public DisplayDevice {
 public:
  GfxDisplayDevice(GFXDeviceManager* manager, GFXDevice* device)
      : manager_(manager), device_(device) {}
  ~GfxDisplayDevice() override {
    surface_.reset();
    manager_->destroyDevice(device_);
  }
  GfxDisplayDevice(const GfxDisplayDevice&) = delete;
  GfxDisplayDevice& operator=(const GfxDisplayDevice&) = delete;

  bool setResolution(int32_t width, int32_t height) override {
    const Point2I size(width, height);
    return device_->setResolution(&size);
  }
  bool open(const MenuPalette* palette) override {
    if (palette != nullptr) {
      colours_ = *palette;
      hasColours_ = true;
    }
    if (hasColours_) fillPalette(palette_, colours_);
    return device_->open(hasColours_ ? palette_.get() : nullptr, GFXSurface::kClip);
  }
  void close() override {
    surface_.reset();
    device_->close();
  }
  void setFullScreen(bool on) override { device_->setFullScreen(on ? 1 : 0); }
  // A new size makes a new primary surface, so the wrapper follows it.
  DisplaySurface* surface() override {
    GFXSurface* current = device_->isOpen() ? device_->getSurface() : nullptr;
    if (current == nullptr) {
      surface_.reset();
      return nullptr;
    }
    if (!surface_ || surface_->wrapped() != current) {
      surface_ = std::make_unique<GfxDisplaySurface>(current, palette_, colours_, hasColours_);
    }
    return surface_.get();
  }
  void flip() override { device_->flip(nullptr); }
  void setPictureShift(int32_t x, int32_t y) override { device_->setPictureShift(x, y); }

 private:
  GFXDeviceManager* manager_;
  GFXDevice* device_;
  std::unique_ptr<GFXPalette> palette_;
  MenuPalette colours_;
  bool hasColours_ = false;
  std::unique_ptr<GfxDisplaySurface> surface_;
};

class GfxDisplayDeviceManager : public DisplayDeviceManager {
 public:
  void acquire() {
    manager_ = GFXDeviceManager::acquire(mainDisplayWindow().handle());
    if (records_.empty()) listDevices();
  }

  const std::vector<DisplayDeviceRecord>& records() const override { return records_; }
  DisplayDevice* createDevice(const DisplayDeviceRecord& record, plat::WindowHandle owner,
                              plat::WindowHandle window) override {
    if (manager_ == nullptr) return nullptr;
    GFXDevice* device =
        manager_->createDevice(static_cast<uint32_t>(record.deviceNumber),
                               static_cast<uint32_t>(record.subNumber), owner, window);
    if (device == nullptr) return nullptr;
    return new GfxDisplayDevice(manager_, device);
  }
  void destroyDevice(DisplayDevice* device) override { delete device; }
  // The software rasteriser's work storage goes with the devices; the next
  // scene drawn allocates it again.
  void release() override {
    if (manager_ == nullptr) return;
    releaseSoftwareRasterStorage();
    GFXDeviceManager::release();
    if (GFXDeviceManager::referenceCount() == 0) manager_ = nullptr;
  }

 private:
  void listDevices() {
    int32_t count = 0;
    GFXDeviceDesc* list = nullptr;
    manager_->enumerateDevices(&count, &list);
    for (int32_t i = 0; i < count && list != nullptr; ++i) {
      const GFXDeviceDesc& desc = list[i];
      DisplayDeviceRecord record;
      record.deviceNumber = static_cast<int32_t>(desc.type);
      record.subNumber = static_cast<int32_t>(desc.subType);
      record.name = desc.name != nullptr ? desc.name : "";
      for (int32_t m = 0; m < desc.modeCount && desc.modes != nullptr; ++m) {
        record.resolutions.push_back({desc.modes[m].width, desc.modes[m].height});
      }
      records_.push_back(std::move(record));
    }
  }

  GFXDeviceManager* manager_ = nullptr;
  std::vector<DisplayDeviceRecord> records_;
};

GfxDisplayDeviceManager& backend() {
  static GfxDisplayDeviceManager manager;
  return manager;
}

}  // namespace

DisplayDeviceManager* gfxDisplayDeviceManager() {
  backend().acquire();
  return &backend();
}

void installGfxDisplayBackend() { sySetDisplayBackends(gfxDisplayDeviceManager, nullptr); }
