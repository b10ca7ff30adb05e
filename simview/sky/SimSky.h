#pragma once
// Everything behind and around the display objects: the sky and the
// horizon as flat screen polygons coloured by the hour, the palette of the
// hour, the cloud layers of the weather, and the scene pass that decides
// which queued display objects are drawn, in which order, between the cloud
// sheets. The viewport owns one and runs its two passes every frame.

#include <cstdint>
#include <vector>

#include "Core/code/Point.h"
#include "gfx/GFXPalette.h"
#include "simview/sky/SkyPalette.h"

class CloudSheet;
class GFXBitmap;
class SimViewport;
class TDShapeObject;
struct ResourceObject;

class SimSky {
 public:
  static constexpr uint32_t kDrawCelestial = 2;

  explicit SimSky(SimViewport& viewport);
  ~SimSky();
  SimSky(const SimSky&) = delete;
  SimSky& operator=(const SimSky&) = delete;

  void renderBackground();
  void renderScene(float dt, bool paused);

  // The palette of the hour of the sky clock: the band's palette loads when
  // the band changes (or when forced); the colour tables follow the hour.
  void updatePalette(bool force);
  void updatePaletteForHour(int hour, bool force);

  // The game's palette of the hour.
  static GFXPaletteHolder& paletteHolder();

  uint32_t getWeatherLevel() const { return weatherLevel_; }
  int getHour() const { return hour_; }
  int getLoadedBand() const { return band_; }
  int getPaletteLoads() const { return paletteLoads_; }
  uint32_t getHazeIndex() const { return hazeIndex_; }
  const skypalette::HourColours& getColours() const { return colours_; }
  const std::vector<TDShapeObject*>& objectsBelowCeiling() const { return below_; }
  const std::vector<TDShapeObject*>& objectsAboveCeiling() const { return above_; }
  CloudSheet* getSheetAbove() const { return sheetAbove_; }
  CloudSheet* getSheetBelow() const { return sheetBelow_; }
  void setFlags(uint32_t flags) { flags_ = flags; }

  // The objects the scene pass would draw, in drawing order, and the sheets
  // between them (the partition of this frame's render list).
  void partition();
  void drawPartitioned();

 private:
  void createLayers();
  void drawHorizon(bool below, uint32_t fill, uint32_t fog);
  void drawSunRing();
  void renderSheet(CloudSheet* sheet);

  SimViewport& viewport_;
  uint32_t weatherLevel_ = 0;
  skypalette::HourColours colours_{};
  uint32_t hazeIndex_ = 0;
  std::vector<TDShapeObject*> below_, above_;
  CloudSheet* sheetAbove_ = nullptr;
  CloudSheet* sheetBelow_ = nullptr;
  uint32_t flags_ = 0;
  ResourceObject* sunRing_ = nullptr;
  TDShapeObject* scrim_ = nullptr;
  int hour_ = -1;
  int band_ = -1;
  int paletteLoads_ = 0;
};
